// Reading and changing a window's longs and words, and its relations.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/user/nonclient_paint.h"
#include "platform/user/window_dc.h"
#include "platform/user/window_table.h"
#include "platform/user/window_tree.h"

namespace plat::user {

namespace {

// Window extra bytes, little-endian as the platform kept them.
template <class T>
bool ReadExtra(const Window& w, int index, T& value) {
    // The sign is tested before the cast to an unsigned type. With 4 extra bytes a WORD fits at
    // index 0 to 2, but not at 3.
    if (index < 0 || std::size_t(index) + sizeof(T) > w.extra.size()) return false;
    // Copied bytewise because the index need not be aligned for T.
    std::memcpy(&value, w.extra.data() + index, sizeof(T));
    return true;
}

// Returns the previous value. An index out of range writes nothing and returns 0, which looks the
// same as a stored 0.
template <class T>
T WriteExtra(Window& w, int index, T value) {
    T old{};
    if (!ReadExtra(w, index, old)) return 0;
    std::memcpy(w.extra.data() + index, &value, sizeof(T));
    return old;
}

// The frame changed: the client area moved inside the window.
void StyleChanged(Window& w) {
    // Contexts follow the new frame even while the window is hidden; only the painting depends on
    // WS_VISIBLE.
    RetargetDCs(w.handle);
    if (w.style & WS_VISIBLE) PaintNonClient(w);
}

}  // namespace

}  // namespace plat::user

LONG GetWindowLong(HWND window, int index) {
    using namespace plat::user;
    Window* w = Find(window);
    if (!w) return 0;
    switch (index) {
        case GWL_STYLE: return LONG(w->style);
        case GWL_EXSTYLE: return LONG(w->exStyle);
        default: {
            LONG value = 0;
            // Any other negative index also ends up here; the read fails and the value stays 0.
            ReadExtra(*w, index, value);
            return value;
        }
    }
}

LONG SetWindowLong(HWND window, int index, LONG value) {
    using namespace plat::user;
    Window* w = Find(window);
    // The desktop's values can be read but not changed.
    if (!w || IsDesktop(window)) return 0;
    LONG old = 0;
    switch (index) {
        case GWL_STYLE:
            old = LONG(w->style);
            w->style = DWORD(value);
            StyleChanged(*w);
            return old;
        case GWL_EXSTYLE:
            old = LONG(w->exStyle);
            w->exStyle = DWORD(value);
            // Only top-level windows stand in the z-order; a child's place is its position in the
            // parent's list.
            if (!w->isChild()) RestoreZOrderRules();
            StyleChanged(*w);
            return old;
        default: return WriteExtra(*w, index, value);
    }
}

WORD GetWindowWord(HWND window, int index) {
    using namespace plat::user;
    Window* w = Find(window);
    if (!w) return 0;
    switch (index) {
        // One index serves both relations: the parent for a child, the owner for a top-level
        // window.
        case GWW_HWNDPARENT: return w->isChild() ? w->parent.value : w->owner.value;
        case GWW_HINSTANCE: return w->instance.value;
        case GWW_ID: return w->id;
        default: {
            WORD value = 0;
            ReadExtra(*w, index, value);
            return value;
        }
    }
}

WORD SetWindowWord(HWND window, int index, WORD value) {
    using namespace plat::user;
    Window* w = Find(window);
    if (!w || IsDesktop(window)) return 0;
    // The id is the one named word that can be changed. The parent and instance indexes are
    // negative, so WriteExtra turns them down and returns 0.
    if (index == GWW_ID) return std::exchange(w->id, value);
    return WriteExtra(*w, index, value);
}

HWND GetParent(HWND window) {
    plat::user::Window* w = plat::user::Find(window);
    if (!w) return HWND();
    // A top-level window without an owner gives a null handle.
    return w->isChild() ? w->parent : w->owner;
}

HWND GetWindow(HWND window, UINT relation) {
    using namespace plat::user;
    Window* w = Find(window);
    if (!w) return HWND();
    // A child has no owner, even though GetParent returns a window for it.
    if (relation == GW_OWNER) return w->isChild() ? HWND() : w->owner;
    if (relation == GW_CHILD) {
        // The desktop's children are the top-level windows.
        if (IsDesktop(window)) return ZOrder().empty() ? HWND() : ZOrder().back();
        return w->children.empty() ? HWND() : w->children.front();
    }
    // Siblings, the top of the z-order first.
    std::vector<HWND> siblings;
    if (w->isChild()) {
        if (Window* parent = Find(w->parent)) siblings = parent->children;
    } else {
        // ZOrder() holds the topmost window last, so it is reversed to match the order of a child
        // list.
        siblings.assign(ZOrder().rbegin(), ZOrder().rend());
    }
    // For the second of three siblings, next is the third and previous the first. Past either end,
    // or for a window not in the list, both give a null handle.
    auto it = std::find(siblings.begin(), siblings.end(), window);
    switch (relation) {
        case GW_HWNDFIRST: return siblings.empty() ? HWND() : siblings.front();
        case GW_HWNDLAST: return siblings.empty() ? HWND() : siblings.back();
        case GW_HWNDNEXT: return (it == siblings.end() || it + 1 == siblings.end()) ? HWND() : *(it + 1);
        case GW_HWNDPREV: return (it == siblings.end() || it == siblings.begin()) ? HWND() : *(it - 1);
        default: return HWND();
    }
}

BOOL IsWindow(HWND window) { return plat::user::Find(window) ? TRUE : FALSE; }

HWND GetDesktopWindow() { return plat::user::DesktopHandle(); }
