/*
 * Keeps the top-level windows in one bottom-first list and works out ancestry and places by
 * following parent and owner handles. Each step looks the handle up again, so a walk ends where a
 * record is gone. Adding and raising edit the list roughly, then RestoreZOrderRules rebuilds it in
 * proper order. Places build on each other: a child's rectangle counts from its parent's client
 * area, a top-level window starts at (0, 0) of its surface, and screen places add that window's
 * corner.
 */
#include "platform/user/window_tree.h"

#include <algorithm>
#include <functional>

#include "platform/user/metrics.h"
#include "platform/user/window_table.h"

namespace plat::user {

namespace {

std::vector<HWND>& Stack() {
    static std::vector<HWND> stack;
    return stack;
}

}  // namespace

const std::vector<HWND>& ZOrder() { return Stack(); }

bool IsTopmost(HWND window) {
    for (Window* w = Find(window); w; w = Find(w->owner))
        if (w->exStyle & WS_EX_TOPMOST) return true;
    return false;
}

void RestoreZOrderRules() {
    // Owner groups in their present order, the ordinary band first; each
    // owner directly followed by the windows it owns, in their present order.
    const std::vector<HWND> before = Stack();
    // Bottom first, with B owned by A and T top-most, the list B, A, T, C becomes A, B, C, T.
    // Handles without a record drop out.
    std::vector<HWND> after;
    after.reserve(before.size());
    std::function<void(HWND)> place = [&](HWND w) {
        after.push_back(w);
        for (HWND other : before) {
            Window* o = Find(other);
            if (o && o->owner == w && IsTopmost(other) == IsTopmost(w)) place(other);
        }
    };
    for (bool topmostBand : {false, true}) {
        for (HWND w : before) {
            Window* record = Find(w);
            if (!record || IsTopmost(w) != topmostBand) continue;
            // A group starts at a window without an owner among them in the same band.
            bool ownerHere = std::find(before.begin(), before.end(), record->owner) != before.end();
            // A top-most window owned by an ordinary one starts its own group in the upper band,
            // because place left it out beside its owner.
            if (!ownerHere || IsTopmost(record->owner) != topmostBand) place(w);
        }
    }
    Stack() = std::move(after);
}

void AddTopLevel(HWND window) {
    // Goes in at the very end; the rules then sink an ordinary window below the top-most band.
    Stack().push_back(window);
    RestoreZOrderRules();
}

void RemoveTopLevel(HWND window) { std::erase(Stack(), window); }

void RaiseTopLevel(HWND window) {
    // Lift the whole owner group; the window itself goes above its siblings.
    HWND root = window;
    while (Window* w = Find(root)) {
        if (!Find(w->owner)) break;
        root = w->owner;
    }
    std::vector<HWND>& stack = Stack();
    std::vector<HWND> group;
    for (HWND w : stack)
        if (w == root || IsOwnedBy(w, root)) group.push_back(w);
    std::erase_if(stack, [&](HWND w) { return std::find(group.begin(), group.end(), w) != group.end(); });
    // With B and C owned by A, raising B turns A, B, C, D into D, A, C, B.
    std::erase(group, window);
    group.push_back(window);
    stack.insert(stack.end(), group.begin(), group.end());
    RestoreZOrderRules();
}

HWND TopLevelOf(HWND window) {
    Window* w = Find(window);
    // A child whose parent has no record counts as top level itself; an unknown handle gives a
    // null one.
    while (w && w->isChild()) {
        Window* parent = Find(w->parent);
        if (!parent) break;
        w = parent;
    }
    return w ? w->handle : HWND();
}

bool IsWithin(HWND window, HWND ancestor) {
    if (!ancestor) return false;
    // Owners are not followed, so an owned popup is not within its owner.
    for (Window* w = Find(window); w; w = w->isChild() ? Find(w->parent) : nullptr)
        if (w->handle == ancestor) return true;
    return false;
}

bool IsOwnedBy(HWND window, HWND owner) {
    if (!owner) return false;
    for (Window* w = Find(window); w && Find(w->owner); w = Find(w->owner))
        if (w->owner == owner) return true;
    return false;
}

Surface* SurfaceOf(const Window& window) {
    Window* top = Find(TopLevelOf(window.handle));
    return top ? top->surface.get() : nullptr;
}

PixelRect WindowOnSurface(const Window& window) {
    if (!window.isChild()) return {0, 0, window.rect.width(), window.rect.height()};
    Window* parent = Find(window.parent);
    // With the parent's client area at (4, 22), a child at (10, 5) lies at (14, 27).
    PixelRect client = parent ? ClientOnSurface(*parent) : PixelRect{};
    return {client.left + window.rect.left, client.top + window.rect.top, client.left + window.rect.right,
            client.top + window.rect.bottom};
}

PixelRect ClientOnSurface(const Window& window) {
    PixelRect r = WindowOnSurface(window);
    Insets in = NonClientInsets(window.style, window.exStyle);
    // For a window 6 wide with insets of 4 on both sides, left is 4 and right 2; right is then
    // raised to 4, giving width 0.
    PixelRect client{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
    // A window smaller than its frame has an empty client area at its top left.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

PixelRect VisibleOnSurface(const Window& window, bool withNonClient) {
    PixelRect r = withNonClient ? WindowOnSurface(window) : ClientOnSurface(window);
    // A top-level window comes back uncut; cutting stops early at a parent without a record.
    for (const Window* w = &window; w->isChild();) {
        w = Find(w->parent);
        if (!w) break;
        r = r.intersect(ClientOnSurface(*w));
    }
    return r;
}

PixelRect OnScreen(const Window& window, bool withNonClient) {
    Window* top = Find(TopLevelOf(window.handle));
    PixelRect r = withNonClient ? WindowOnSurface(window) : ClientOnSurface(window);
    int dx = top ? top->rect.left : 0, dy = top ? top->rect.top : 0;
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The right and bottom edges are outside, so neighbouring rectangles share no point and an empty
// one holds none.
bool Contains(const PixelRect& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

POINT ClientOriginOnScreen(const Window& window) {
    Window* top = Find(TopLevelOf(window.handle));
    PixelRect client = ClientOnSurface(window);
    int x = client.left + (top ? top->rect.left : 0);
    int y = client.top + (top ? top->rect.top : 0);
    return {short(x), short(y)};
}

int ClientWidth(const Window& window) { return ClientOnSurface(window).width(); }
int ClientHeight(const Window& window) { return ClientOnSurface(window).height(); }

bool IsShown(const Window& window) {
    // A hidden owner does not count, since the walk climbs parents only.
    for (const Window* w = &window; w; w = w->isChild() ? Find(w->parent) : nullptr)
        if (!(w->style & WS_VISIBLE)) return false;
    return true;
}

bool IsUsable(const Window& window) {
    for (const Window* w = &window; w; w = w->isChild() ? Find(w->parent) : nullptr)
        if (w->style & WS_DISABLED) return false;
    return true;
}

}  // namespace plat::user
