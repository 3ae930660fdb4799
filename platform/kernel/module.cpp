#include "platform/kernel/module.h"

#include <vector>

namespace plat {

namespace {

// Instance handle n names slot n - 1. Instances are not counted objects:
// a module image lives as long as the program.
std::vector<const ModuleImage*>& Instances() {
    static std::vector<const ModuleImage*> slots;
    return slots;
}

constexpr std::size_t kMaxInstances = 65535;

}  // namespace

HINSTANCE LoadModuleImage(const ModuleImage& image) {
    auto& slots = Instances();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) {
            slots[i] = &image;
            return HINSTANCE(WORD(i + 1));
        }
    }
    if (slots.size() == kMaxInstances) return HINSTANCE();
    slots.push_back(&image);
    return HINSTANCE(WORD(slots.size()));
}

void FreeModuleImage(HINSTANCE instance) {
    auto& slots = Instances();
    if (instance && instance.value <= slots.size()) slots[instance.value - 1] = nullptr;
}

const ModuleImage* ModuleImageOf(HINSTANCE instance) {
    const auto& slots = Instances();
    return instance && instance.value <= slots.size() ? slots[instance.value - 1] : nullptr;
}

}  // namespace plat
