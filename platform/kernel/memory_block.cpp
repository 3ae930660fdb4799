/*
 * Backs memory handles with one object of two kinds: a heap block that owns zero-filled bytes, or
 * a resource that only borrows a pointer to data kept elsewhere. Locking returns the address of
 * whichever it holds, and a counted lock bars resizing.
 */
#include "platform/kernel/memory_block.h"

#include <string.h>

#include <new>

#include "platform/kernel/kernel.h"

namespace plat::kernel {

std::unique_ptr<MemoryBlock> MemoryBlock::Allocate(UINT flags, std::size_t size) {
    if (size == 0 || size > kMaxSize) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<MemoryBlock> block(new MemoryBlock);
    block->counted_ = (flags & GMEM_MOVEABLE) != 0;
    // Zero-filled whether or not MEM_ZEROINIT asks for it: the contents of
    // a block are then never left over from an earlier one.
    if (!block->resize(size)) return nullptr;
    return block;
}

std::unique_ptr<MemoryBlock> MemoryBlock::ForResource(const void* data, std::size_t size) {
    std::unique_ptr<MemoryBlock> block(new MemoryBlock);
    block->resource_ = data;
    block->resourceSize_ = size;
    block->counted_ = true;
    return block;
}

void* MemoryBlock::lock() {
    if (counted_) ++locks_;
    return resource_ ? const_cast<void*>(resource_) : static_cast<void*>(bytes_.data());
}

bool MemoryBlock::unlock() {
    // A surplus unlock, or one on a fixed block, leaves the count at zero and returns false.
    if (locks_ > 0) --locks_;
    return locks_ > 0;
}

bool MemoryBlock::resize(std::size_t size) {
    if (resource_ || locked() || size == 0 || size > kMaxSize) return false;
    try {
        // When this throws, the vector keeps its old size and contents.
        bytes_.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace plat::kernel

void SecureZeroMemory(void* memory, std::size_t size) {
    if (memory) explicit_bzero(memory, size);
}
