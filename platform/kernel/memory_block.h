// A block of the global or the local heap, or the read-only data of a
// resource handed out through a global handle.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/types.h"

namespace plat::kernel {

class MemoryBlock {
public:
    // The heaps refuse empty blocks and blocks beyond this size.
    static constexpr std::size_t kMaxSize = std::size_t(256) << 20;

    // flags: the MEM_MOVEABLE and MEM_ZEROINIT bits (the global and the local
    // heap use the same values). Null when the size is refused or memory is short.
    static std::unique_ptr<MemoryBlock> Allocate(UINT flags, std::size_t size);
    static std::unique_ptr<MemoryBlock> ForResource(const void* data, std::size_t size);

    // Locks count on movable blocks and resources; a fixed block never moves,
    // so locking it does not count.
    void* lock();
    // true while locks remain
    bool unlock();
    bool locked() const { return locks_ > 0; }

    // Only an unlocked heap block can change its size; new bytes are zero.
    bool resize(std::size_t size);

    std::size_t size() const { return resource_ ? resourceSize_ : bytes_.size(); }
    bool isResource() const { return resource_ != nullptr; }

private:
    MemoryBlock() = default;

    std::vector<std::byte> bytes_;
    const void* resource_ = nullptr;
    std::size_t resourceSize_ = 0;
    bool counted_ = false;
    int locks_ = 0;
};

}  // namespace plat::kernel
