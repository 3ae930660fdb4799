/*
 * Makes device contexts that draw into a window's surface with an origin and a clip given in
 * surface coordinates. TargetFor works these out from the window's present place. MakeWindowDC
 * records each context in the window's list along with how it was asked for, so that RetargetDCs
 * can work out the target again after a move.
 */
#include "platform/user/window_dc.h"

#include <algorithm>

#include "platform/gdi/draw_target.h"
#include "platform/gdi/gdi.h"
#include "platform/user/window_table.h"
#include "platform/user/window_tree.h"

namespace plat::user {

namespace {

struct Target {
    Surface* surface = nullptr;
    int originX = 0, originY = 0;
    PixelRect clip;
};

Target TargetFor(const Window& w, const WindowDc& d) {
    Target t;
    t.surface = SurfaceOf(w);
    PixelRect area = d.whole ? WindowOnSurface(w) : ClientOnSurface(w);
    t.originX = area.left;
    t.originY = area.top;
    t.clip = VisibleOnSurface(w, d.whole);
    // The part is shifted from client to surface coordinates: with the client area at 4,20, a part
    // from 10,10 to 30,30 becomes 14,30 to 34,50.
    if (d.within) {
        PixelRect client = ClientOnSurface(w);
        PixelRect part{client.left + d.within->left, client.top + d.within->top, client.left + d.within->right,
                       client.top + d.within->bottom};
        t.clip = t.clip.intersect(part);
    }
    return t;
}

}  // namespace

HDC MakeWindowDC(HWND window, bool whole, std::optional<PixelRect> withinClient) {
    // Desktop() is used instead of Find because it also fits the desktop's surface to the current
    // screen size.
    Window* w = IsDesktop(window) ? &Desktop() : Find(window);
    if (!w) return HDC();
    WindowDc d{HDC(), whole, withinClient};
    Target t = TargetFor(*w, d);
    if (!t.surface) return HDC();
    d.dc = gdi::CreateSurfaceDC(*t.surface, t.originX, t.originY, t.clip);
    if (d.dc) w->dcs.push_back(d);
    return d.dc;
}

void RetargetDCs(HWND window) {
    Window* w = Find(window);
    if (!w) return;
    for (const WindowDc& d : w->dcs) {
        Target t = TargetFor(*w, d);
        if (t.surface) gdi::RetargetSurfaceDC(d.dc, *t.surface, t.originX, t.originY, t.clip);
    }
    for (HWND child : w->children) RetargetDCs(child);
}

void DeleteDCsOf(Window& window) {
    for (const WindowDc& d : window.dcs) DeleteDC(d.dc);
    window.dcs.clear();
}

}  // namespace plat::user

HDC GetDC(HWND window) { return plat::user::MakeWindowDC(window ? window : plat::user::DesktopHandle(), false); }

HDC GetWindowDC(HWND window) { return plat::user::MakeWindowDC(window ? window : plat::user::DesktopHandle(), true); }

int ReleaseDC(HWND window, HDC dc) {
    using namespace plat::user;
    Window* w = Find(window ? window : DesktopHandle());
    if (!w || !dc) return 0;
    auto it = std::find_if(w->dcs.begin(), w->dcs.end(), [&](const WindowDc& d) { return d.dc == dc; });
    // A context that is not on this window's list is left alone, so a second release returns 0.
    if (it == w->dcs.end()) return 0;
    DeleteDC(dc);
    w->dcs.erase(it);
    return 1;
}
