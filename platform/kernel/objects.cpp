/*
 * Keeps one process-wide tally of live objects by kind. Callers report changes as deltas and read
 * the tally as a copy, so two snapshots can be compared.
 */
#include "platform/kernel/objects.h"

namespace plat {

namespace {
ObjectCounts counts;
}

const char* ObjectKindName(ObjectKind kind) {
    static constexpr const char* names[] = {
        "Dc",     "Bitmap", "Pen",   "Brush", "Palette",      "Global", "Local", "Resource", "File",
        "Search", "Window", "Timer", "Hook",  "ProcInstance", "Icon",   "Menu",  "Worker",
    };
    // A kind added without a name stops the build; the order must be kept by hand.
    static_assert(std::size(names) == std::size_t(ObjectKind::Count));
    return names[std::size_t(kind)];
}

std::string ObjectCounts::describe() const {
    std::string out;
    for (std::size_t i = 0; i < live.size(); ++i) {
        // Two Dc and one File give "Dc=2 File=1".
        if (live[i] == 0) continue;
        if (!out.empty()) out += ' ';
        out += ObjectKindName(ObjectKind(i));
        out += '=';
        out += std::to_string(live[i]);
    }
    return out.empty() ? "none" : out;
}

ObjectCounts LiveObjects() { return counts; }

void CountObject(ObjectKind kind, int delta) { counts.live[std::size_t(kind)] += delta; }

}  // namespace plat
