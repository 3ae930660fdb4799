// One table per kind of handle. Handles are 1..65535; a freed value is not
// handed out again until the table has gone round, so a stale handle is
// unlikely to name a new object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/kernel/objects.h"

namespace plat {

template <class T>
class HandleTable {
public:
    explicit HandleTable(ObjectKind kind) : kind_(kind) {}
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // The new handle, or 0 when all 65535 are in use.
    std::uint16_t add(std::unique_ptr<T> object) {
        if (live_ == kMax) return 0;
        if (slots_.size() < kMax) {
            // All of it at once: a kind made and freed by the thousand reaches
            // the full size anyway, and the heap then stays put from the start.
            if (slots_.empty()) slots_.reserve(kMax);
            slots_.push_back(std::move(object));
            return finishAdd(slots_.size());
        }
        for (std::size_t tries = 0; tries < kMax; ++tries) {
            next_ = next_ % kMax + 1;
            if (!slots_[next_ - 1]) {
                slots_[next_ - 1] = std::move(object);
                return finishAdd(next_);
            }
        }
        return 0;
    }

    T* get(std::uint16_t handle) const {
        if (handle == 0 || handle > slots_.size()) return nullptr;
        return slots_[handle - 1].get();
    }

    std::unique_ptr<T> remove(std::uint16_t handle) {
        if (!get(handle)) return nullptr;
        --live_;
        CountObject(kind_, -1);
        return std::move(slots_[handle - 1]);
    }

    std::size_t live() const { return live_; }

    // Calls f(handle, object) for every live entry, in handle order.
    template <class F>
    void forEach(F&& f) const {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i]) f(std::uint16_t(i + 1), *slots_[i]);
    }

private:
    static constexpr std::size_t kMax = 65535;

    std::uint16_t finishAdd(std::size_t index) {
        ++live_;
        CountObject(kind_, +1);
        return std::uint16_t(index);
    }

    ObjectKind kind_;
    std::vector<std::unique_ptr<T>> slots_;
    std::size_t live_ = 0;
    std::size_t next_ = 0;
};

}  // namespace plat
