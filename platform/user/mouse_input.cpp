/*
 * Turns mouse events into posted messages for the window under the pointer, or for the one that
 * holds the capture. HandleMouse records the button state, lets a window drag take the event,
 * finds the target, activates its top-level window on a press, sends WM_SETCURSOR and then posts a
 * client or non-client message. Window procedures can run during these steps, so windows are
 * looked up again by handle afterwards. The last press is kept between events to recognise double
 * clicks.
 */
#include <cstdlib>

#include "platform/user/clock.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/key_state.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_drag.h"
#include "platform/user/window_table.h"
#include "platform/user/window_tree.h"

namespace plat::user {

namespace {

constexpr std::uint64_t kDoubleClickTime = 500;
constexpr int kDoubleClickDistance = 4;

// Both tables are indexed by the event's button: 0 left, 1 right, 2 middle.
constexpr int kButtonKeys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
constexpr UINT kButtonDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
// Each non-client mouse message lies as far from WM_NCMOUSEMOVE as its
// client counterpart from WM_MOUSEMOVE.
constexpr UINT kNonClientOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

struct LastPress {
    HWND window;
    int button = -1;
    std::uint64_t time = 0;
    int x = 0, y = 0;
};

LastPress& Last() {
    static LastPress last;
    return last;
}

struct Hit {
    HWND window;
    LRESULT code = HTNOWHERE;
};

// The deepest window under the point that does not let the mouse through.
Hit HitWithin(HWND window, POINT screen) {
    Window* w = Find(window);
    if (!w) return {};
    if (!IsUsable(*w)) return {window, HTERROR};  // it gets nothing, and hides what lies under it
    if (Contains(OnScreen(*w, false), screen)) {
        // A copy, as a procedure answering WM_NCHITTEST may change the list while it is walked.
        std::vector<HWND> children = w->children;
        for (HWND child : children) {
            Window* c = Find(child);
            if (!c || !IsShown(*c) || !Contains(OnScreen(*c, true), screen)) continue;
            Hit hit = HitWithin(child, screen);
            if (hit.window) return hit;
        }
    }
    LRESULT code = SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(WORD(screen.x), WORD(screen.y)));
    // An empty hit sends the caller on to the next window below; a window that destroyed itself
    // while answering counts as transparent.
    if (!Find(window) || code == HTTRANSPARENT) return {};
    return {window, code};
}

Hit HitOnScreen(POINT screen) {
    std::vector<HWND> order = ZOrder();
    // The walk starts at the end of the list, so later entries in ZOrder win over earlier ones.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Window* w = Find(*it);
        if (!w || !IsShown(*w) || !Contains(w->rect, screen)) continue;
        Hit hit = HitWithin(*it, screen);
        if (hit.window) return hit;
    }
    return {};
}

WPARAM MouseKeys() {
    WPARAM keys = 0;
    if (IsKeyDown(VK_LBUTTON)) keys |= MK_LBUTTON;
    if (IsKeyDown(VK_RBUTTON)) keys |= MK_RBUTTON;
    if (IsKeyDown(VK_MBUTTON)) keys |= MK_MBUTTON;
    if (IsKeyDown(VK_SHIFT)) keys |= MK_SHIFT;
    if (IsKeyDown(VK_CONTROL)) keys |= MK_CONTROL;
    return keys;
}

// The client message for the event: a press close enough in time and place
// to the one before on a window whose class asks for it is a double click.
UINT ClientMessage(const InputEvent& event, HWND target) {
    using Kind = InputEvent::Kind;
    if (event.kind == Kind::MouseMove) return WM_MOUSEMOVE;
    int b = event.button;
    // WM_LBUTTONDOWN is 0x0201, its up message 0x0202 and its double click 0x0203; the other
    // buttons follow the same pattern.
    if (event.kind == Kind::ButtonUp) return kButtonDown[b] + 1;
    LastPress& last = Last();
    std::uint64_t now = Now();
    Window* w = Find(target);
    bool wantsDouble = w && w->windowClass && (w->windowClass->style & CS_DBLCLKS);
    if (wantsDouble && last.window == target && last.button == b && now - last.time <= kDoubleClickTime &&
        std::abs(event.x - last.x) <= kDoubleClickDistance && std::abs(event.y - last.y) <= kDoubleClickDistance) {
        // Forgetting the pair makes a third quick click a plain press again, not a second double
        // click.
        last = {};
        return kButtonDown[b] + 2;
    }
    last = {target, b, now, event.x, event.y};
    return kButtonDown[b];
}

}  // namespace

void HandleMouse(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    if (event.kind != Kind::MouseMove && (event.button < 0 || event.button > 2)) return;
    // Comes before the drag check, so the button state stays true even for events a drag takes,
    // and MouseKeys already includes the button being pressed.
    if (event.kind != Kind::MouseMove) SetKeyDown(kButtonKeys[event.button], event.kind == Kind::ButtonDown);
    if (DragWithMouse(event)) return;

    POINT screen{short(event.x), short(event.y)};
    HWND capture = GetCapture();
    Hit hit = capture ? Hit{capture, HTCLIENT} : HitOnScreen(screen);
    Window* w = Find(hit.window);
    if (!w) return;
    if (!capture && !IsUsable(*w)) return;  // a disabled window gets nothing

    UINT clientMessage = ClientMessage(event, hit.window);
    if (event.kind == Kind::ButtonDown) {
        HWND top = TopLevelOf(hit.window);
        if (GetActiveWindow() != top) Activate(top, WA_CLICKACTIVE);
    }
    if (!capture) {
        SendMessage(hit.window, WM_SETCURSOR, hit.window.value, MAKELPARAM(WORD(hit.code), clientMessage));
    }
    w = Find(hit.window);
    if (!w) return;
    if (hit.code == HTCLIENT) {
        POINT origin = ClientOriginOnScreen(*w);
        // Under capture the point may lie left of or above the client area: x 90 with an origin of
        // 100 gives -10, packed as 0xFFF6.
        LPARAM at = MAKELPARAM(WORD(screen.x - origin.x), WORD(screen.y - origin.y));
        Post(MakeMessage(hit.window, clientMessage, MouseKeys(), at));
    } else {
        LPARAM at = MAKELPARAM(WORD(screen.x), WORD(screen.y));
        // The offset is 0x0160, so WM_LBUTTONDOWN, 0x0201, becomes WM_NCLBUTTONDOWN, 0x00A1.
        Post(MakeMessage(hit.window, clientMessage - kNonClientOffset, WPARAM(hit.code), at));
    }
}

void ResetMouse() {
    Last() = {};
    EndDrag();
}

}  // namespace plat::user

// Goes by position and visibility and sends no WM_NCHITTEST, so unlike HitOnScreen it does not
// pass over windows that would answer HTTRANSPARENT.
HWND WindowFromPoint(POINT point) {
    using namespace plat::user;
    std::vector<HWND> order = ZOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Window* w = Find(*it);
        if (!w || !IsShown(*w) || !Contains(w->rect, point)) continue;
        // Down through the children the point lies in.
        for (bool deeper = true; deeper;) {
            deeper = false;
            if (!Contains(OnScreen(*w, false), point)) break;
            for (HWND child : w->children) {
                Window* c = Find(child);
                if (c && IsShown(*c) && Contains(OnScreen(*c, true), point)) {
                    w = c;
                    deeper = true;
                    break;
                }
            }
        }
        return w->handle;
    }
    return HWND();
}
