// Object accounting: how many objects of each kind are alive. Every handle
// table of the layer keeps its count here, so tests can prove that a scene or
// a window leaves nothing behind.
#pragma once

#include <array>
#include <string>

namespace plat {

enum class ObjectKind {
    Dc,
    Bitmap,
    Pen,
    Brush,
    Palette,
    Global,
    Local,
    Resource,
    File,
    Search,
    Window,
    Timer,
    Hook,
    ProcInstance,
    Icon,
    Menu,
    Worker,  // the picture area's thread
    Count
};

const char* ObjectKindName(ObjectKind kind);

struct ObjectCounts {
    std::array<int, std::size_t(ObjectKind::Count)> live{};

    int operator[](ObjectKind kind) const { return live[std::size_t(kind)]; }
    friend bool operator==(const ObjectCounts&, const ObjectCounts&) = default;
    // "Dc=1 Bitmap=2 ..." for the kinds with a nonzero count; for test output
    std::string describe() const;
};

ObjectCounts LiveObjects();

// For the handle tables: an object of `kind` was made (+1) or destroyed (-1).
void CountObject(ObjectKind kind, int delta);

}  // namespace plat
