/*
 * Collects what must be repainted and turns it into WM_PAINT on demand. Invalidation grows a
 * window's update rectangle and passes the part down to its children; PendingPaint then looks for
 * the first shown window with something to paint, and BeginPaint takes the rectangle over and
 * clears it. Nothing is queued: the state lives in each window's update, erasePending and
 * framePending.
 */
#include "platform/user/paint.h"

#include <utility>

#include "platform/user/nonclient_paint.h"
#include "platform/user/window_dc.h"
#include "platform/user/window_table.h"
#include "platform/user/window_tree.h"

namespace plat::user {

namespace {

PixelRect ToPixels(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT ToRect(const PixelRect& r) { return {short(r.left), short(r.top), short(r.right), short(r.bottom)}; }

std::optional<MSG> PaintWithin(HWND window, const MessageFilter& filter) {
    Window* w = Find(window);
    // A hidden window ends the search for its whole subtree, so shown children of a hidden parent
    // get no WM_PAINT.
    if (!w || !IsShown(*w)) return std::nullopt;
    bool needsPaint = !w->update.empty() || w->framePending;
    // Reporting the message clears nothing. Until BeginPaint runs, the same window is found again
    // at the next call.
    if (needsPaint && filter.wantsWindow(window)) return MakeMessage(window, WM_PAINT, 0, 0);
    for (HWND child : w->children)
        if (auto msg = PaintWithin(child, filter)) return msg;
    return std::nullopt;
}

}  // namespace

void Invalidate(HWND window, std::optional<PixelRect> part, bool erase) {
    Window* w = Find(window);
    if (!w) return;
    // A child's frame lies on its parent's picture: whatever repaints the
    // parent there paints over it.
    if (w->isChild() && (w->style & (WS_BORDER | WS_DLGFRAME))) w->framePending = true;
    PixelRect client{0, 0, ClientWidth(*w), ClientHeight(*w)};
    PixelRect added = part ? part->intersect(client) : client;
    // Ends the recursion, but only after the frame was flagged above: a part can touch a child's
    // frame and still miss its client area.
    if (added.empty()) return;
    w->update = w->update.unite(added);
    w->erasePending = w->erasePending || erase;
    for (HWND child : w->children) {
        Window* c = Find(child);
        if (!c) continue;
        // The part in the child's client coordinates.
        PixelRect childClient = ClientOnSurface(*c), parentClient = ClientOnSurface(*w);
        // With the child's client area 30 right of and 20 below the parent's, the part {40, 30,
        // 100, 80} becomes {10, 10, 70, 60}; the recursive call clips it to the child.
        int dx = childClient.left - parentClient.left, dy = childClient.top - parentClient.top;
        PixelRect under{added.left - dx, added.top - dy, added.right - dx, added.bottom - dy};
        Invalidate(child, under, erase);
    }
}

std::optional<MSG> PendingPaint(const MessageFilter& filter) {
    if (!filter.wantsMessage(WM_PAINT)) return std::nullopt;
    for (HWND window : ZOrder())
        if (auto msg = PaintWithin(window, filter)) return msg;
    return std::nullopt;
}

}  // namespace plat::user

void InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    using namespace plat::user;
    std::optional<plat::PixelRect> part;
    if (rect) part = ToPixels(*rect);
    if (window) {
        Invalidate(window, part, erase);
        return;
    }
    // No window: the whole screen, frames included.
    for (HWND top : ZOrder()) {
        // Invalidate flags frames of child windows only, so the frames of top-level windows are
        // painted here at once.
        Invalidate(top, std::nullopt, erase);
        if (Window* w = Find(top)) PaintNonClient(*w);
    }
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    using namespace plat::user;
    Window* w = Find(window);
    if (!w || !paint || IsDesktop(window)) return HDC();
    plat::PixelRect part = w->update;
    bool erase = w->erasePending;
    // Cleared before any message is sent, so that what the WM_ERASEBKGND handler invalidates
    // counts as new and is not lost.
    w->update = {};
    w->erasePending = false;
    if (std::exchange(w->framePending, false)) PaintNonClient(*w);
    HDC dc = MakeWindowDC(window, false, part);
    paint->hdc = dc;
    paint->rcPaint = ToRect(part);
    paint->fErase = FALSE;
    // A zero result means the handler did not erase, and fErase then leaves that to the caller.
    if (dc && erase) paint->fErase = SendMessage(window, WM_ERASEBKGND, dc.value, 0) ? FALSE : TRUE;
    return dc;
}

void EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (paint) ReleaseDC(window, paint->hdc);
}
