// Showing, hiding, enabling and raising windows.
#include <algorithm>

#include "platform/user/focus.h"
#include "platform/user/nonclient_paint.h"
#include "platform/user/paint.h"
#include "platform/user/window_show.h"
#include "platform/user/window_table.h"
#include "platform/user/window_tree.h"

namespace plat::user {

void HideWindow(HWND window, bool notify) {
    if (notify) SendMessage(window, WM_SHOWWINDOW, FALSE, 0);
    // Looked up only after WM_SHOWWINDOW, whose handler may have destroyed or already hidden the
    // window.
    Window* w = Find(window);
    if (!w || !(w->style & WS_VISIBLE)) return;
    w->style &= ~WS_VISIBLE;
    // The parent has to paint the area the child covered; the child's rectangle is already in the
    // parent's client coordinates.
    if (w->isChild()) Invalidate(w->parent, w->rect, true);
    ReleaseCaptureWithin(window);
    if (!w->isChild() && GetActiveWindow() == window) ActivateAnotherThan(window);
    DropFocusWithin(window);
}

}  // namespace plat::user

// Returns whether the window was visible before the call, not whether the call succeeded.
BOOL ShowWindow(HWND window, int command) {
    using namespace plat::user;
    Window* w = Find(window);
    if (!w || IsDesktop(window) || w->destroying) return FALSE;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    if (command == SW_HIDE) {
        if (wasVisible) HideWindow(window, true);
        return wasVisible;
    }
    if (!wasVisible) {
        SendMessage(window, WM_SHOWWINDOW, TRUE, 0);
        // The WM_SHOWWINDOW handler may destroy the window, so the old pointer must not be used
        // past this point.
        if (!(w = Find(window)) || w->destroying) return FALSE;
        w->style |= WS_VISIBLE;
        Invalidate(window, std::nullopt, true);
        PaintNonClient(*w);
    }
    // Every command but these two and SW_HIDE activates, even when the window was visible already.
    bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE;
    if (activate && !w->isChild() && !(w->style & WS_DISABLED)) Activate(window, WA_ACTIVE);
    return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
    plat::user::Window* w = plat::user::Find(window);
    return w && plat::user::IsShown(*w);
}

BOOL EnableWindow(HWND window, BOOL enable) {
    using namespace plat::user;
    Window* w = Find(window);
    if (!w || IsDesktop(window)) return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // True when nothing changed, as when a disabled window is disabled again; WM_ENABLE is sent
    // only for a real change.
    if (wasDisabled == !enable) return wasDisabled;
    SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    // A disabled window, with whatever lies inside it, must not go on holding the focus or the
    // capture.
    if (!enable) {
        DropFocusWithin(window);
        ReleaseCaptureWithin(window);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
    plat::user::Window* w = plat::user::Find(window);
    return w && !(w->style & WS_DISABLED);
}

void BringWindowToTop(HWND window) {
    using namespace plat::user;
    Window* w = Find(window);
    if (!w || IsDesktop(window)) return;
    if (w->isChild()) {
        Window* parent = Find(w->parent);
        if (!parent) return;
        // The front of the list is the top, so the child is taken out and put back first.
        std::erase(parent->children, window);
        parent->children.insert(parent->children.begin(), window);
        Invalidate(window, std::nullopt, true);
        return;
    }
    RaiseTopLevel(window);
    // A hidden or disabled window is raised without being activated.
    if (IsShown(*w) && !(w->style & WS_DISABLED)) Activate(window, WA_ACTIVE);
}
