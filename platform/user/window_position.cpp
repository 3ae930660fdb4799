// Where windows are and how big: rectangles, moving, coordinate mapping.
#include <algorithm>

#include "platform/user/nonclient_paint.h"
#include "platform/user/paint.h"
#include "platform/user/window_dc.h"
#include "platform/user/window_table.h"
#include "platform/user/window_tree.h"

namespace plat::user {

namespace {

// The desktop goes through Desktop(), which brings its rectangle up to date with the screen size
// before it is read.
Window* Record(HWND window) { return IsDesktop(window) ? &Desktop() : Find(window); }

}  // namespace

}  // namespace plat::user

BOOL GetClientRect(HWND window, RECT* rect) {
    plat::user::Window* w = plat::user::Record(window);
    if (!w || !rect) return FALSE;
    *rect = {0, 0, short(plat::user::ClientWidth(*w)), short(plat::user::ClientHeight(*w))};
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    plat::user::Window* w = plat::user::Record(window);
    if (!w || !rect) return FALSE;
    // The edges are cut to 16 bits below, so a right edge of 40000 comes out as -25536.
    plat::PixelRect r = plat::user::OnScreen(*w, true);
    *rect = {short(r.left), short(r.top), short(r.right), short(r.bottom)};
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    using namespace plat::user;
    Window* w = Find(window);
    if (!w || IsDesktop(window) || w->destroying) return FALSE;
    plat::PixelRect old = w->rect;
    plat::PixelRect now{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    bool moved = now.left != old.left || now.top != old.top;
    bool sized = now.width() != old.width() || now.height() != old.height();
    w->rect = now;
    // The surface takes its new size before the contexts are retargeted, because they are set up
    // against it.
    if (sized && w->surface) w->surface->resize(now.width(), now.height());
    // Contexts of the window and its children hold surface origins and clips worked out from the
    // old rectangle.
    RetargetDCs(window);
    bool shown = IsShown(*w);
    // A top-level window that only moves is not repainted, since its surface keeps the picture.
    // `repaint` counts for children only.
    if (w->isChild()) {
        if (repaint && shown && (moved || sized)) {
            // The parent repaints both places at once: a move from 10,10-30,30 to 20,10-40,30
            // invalidates 10,10-40,30.
            Invalidate(w->parent, now.unite(old), true);  // a child's rect is in its parent's client coordinates
            Invalidate(window, std::nullopt, true);
            PaintNonClient(*w);
        }
    } else if (sized) {
        // A new picture starts black: all of it must be drawn again.
        Invalidate(window, std::nullopt, true);
        PaintNonClient(*w);
    }
    if (moved) {
        POINT origin = ClientOriginOnScreen(*w);
        if (w->isChild()) {
            // WM_MOVE gives the client area's place in the parent's client area.
            Window* parent = Find(w->parent);
            POINT parentOrigin = parent ? ClientOriginOnScreen(*parent) : POINT{};
            // With the client area at 120,80 on the screen and the parent's at 100,50, the message
            // carries 20,30.
            origin = {short(origin.x - parentOrigin.x), short(origin.y - parentOrigin.y)};
        }
        SendMessage(window, WM_MOVE, 0, MAKELPARAM(WORD(origin.x), WORD(origin.y)));
    }
    // The WM_MOVE handler may have destroyed the window, so the record is fetched again before its
    // size is read.
    if (sized && (w = Find(window)))
        SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(ClientWidth(*w)), WORD(ClientHeight(*w))));
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    plat::user::Window* w = plat::user::Record(window);
    if (!w || !point) return FALSE;
    POINT origin = plat::user::ClientOriginOnScreen(*w);
    // The sum wraps at 16 bits: 32000 plus an origin of 1000 gives -32536.
    point->x = short(point->x + origin.x);
    point->y = short(point->y + origin.y);
    return TRUE;
}

// The inverse of ClientToScreen; the point is changed in place and left untouched on failure.
BOOL ScreenToClient(HWND window, POINT* point) {
    plat::user::Window* w = plat::user::Record(window);
    if (!w || !point) return FALSE;
    POINT origin = plat::user::ClientOriginOnScreen(*w);
    point->x = short(point->x - origin.x);
    point->y = short(point->y - origin.y);
    return TRUE;
}
