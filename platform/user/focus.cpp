/*
 * Keeps one shared record of the focus, the active window and the mouse capture, and sends the
 * messages that go with moving the first two. Activation comes before focus: SetFocus activates
 * the target's top-level window and then moves the focus, and Activate drops a focus left outside
 * the new active window. SendMessage runs window procedures that may destroy windows or move the
 * same state again, which is why handles are looked up anew and the state compared between steps.
 * When the program loses the desktop's focus, the active window is remembered for its return.
 */
#include "platform/user/focus.h"

#include "platform/user/window_table.h"
#include "platform/user/window_tree.h"

namespace plat::user {

namespace {

struct FocusState {
    HWND focus;
    HWND active;
    HWND capture;
    HWND sleeping;  // the active window while the program is without the desktop's focus
    HWND systemModal;
};

FocusState& State() {
    static FocusState state;
    return state;
}

bool CanTakeActivation(HWND window, HWND leaving) {
    Window* w = Find(window);
    return w && !w->destroying && window != leaving && !IsOwnedBy(window, leaving) && IsShown(*w) && IsUsable(*w);
}

}  // namespace

void ChangeFocus(HWND to) {
    FocusState& s = State();
    HWND from = s.focus;
    if (from == to) return;
    if (Find(from)) SendMessage(from, WM_KILLFOCUS, to.value, 0);
    // The old window may have moved the focus itself meanwhile.
    if (s.focus != from) return;
    // The target may have been destroyed during WM_KILLFOCUS; then nobody has the focus. The state
    // is set before WM_SETFOCUS, so a handler that asks for the focus gets the new window.
    s.focus = Find(to) ? to : HWND();
    if (s.focus) SendMessage(s.focus, WM_SETFOCUS, Find(from) ? from.value : 0, 0);
}

void DropFocusWithin(HWND window) {
    if (IsWithin(State().focus, window)) ChangeFocus(HWND());
}

bool Activate(HWND window, WPARAM how, bool force) {
    FocusState& s = State();
    HWND previous = s.active;
    if (window == previous) return true;
    // A system-modal window that no longer exists holds nothing up, and activating none is let
    // through.
    if (window && !force && Find(s.systemModal) && window != s.systemModal && !IsOwnedBy(window, s.systemModal))
        return false;
    // A window activated while the program is away replaces the one remembered for its return.
    if (window) s.sleeping = HWND();
    if (Find(previous)) {
        LRESULT agreed = SendMessage(previous, WM_NCACTIVATE, FALSE, 0);
        Window* p = Find(previous);
        // A refusal counts only from a window that still exists and is not being destroyed.
        if (!agreed && !force && p && !p->destroying) return false;
        if (s.active != previous) return s.active == window;  // activation moved meanwhile
        SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(window.value, 0));
        // WM_ACTIVATEAPP marks the program as a whole going or coming, so a switch between two
        // windows that both live on sends none.
        if (!window && Find(previous)) SendMessage(previous, WM_ACTIVATEAPP, FALSE, 0);
    }
    // The messages above may have destroyed the new window as well.
    s.active = Find(window) ? window : HWND();
    if (s.active) {
        RaiseTopLevel(s.active);
        if (!Find(previous)) SendMessage(window, WM_ACTIVATEAPP, TRUE, 0);
        if (Find(window)) SendMessage(window, WM_NCACTIVATE, TRUE, 0);
        if (Find(window)) SendMessage(window, WM_ACTIVATE, how, MAKELPARAM(Find(previous) ? previous.value : 0, 0));
    }
    // A focus left behind in the deactivated window goes.
    if (s.focus && TopLevelOf(s.focus) != s.active) ChangeFocus(HWND());
    return true;
}

void ActivateAnotherThan(HWND leaving) {
    Window* w = Find(leaving);
    HWND next;
    if (w && CanTakeActivation(w->owner, leaving)) {
        next = w->owner;
    } else {
        // The topmost window is last in the list, so the search runs from the back.
        const std::vector<HWND>& order = ZOrder();
        for (auto it = order.rbegin(); it != order.rend() && !next; ++it)
            if (CanTakeActivation(*it, leaving)) next = *it;
    }
    // Forced, so that the leaving window cannot refuse. With no candidate, `next` is null and no
    // window is active.
    Activate(next, WA_ACTIVE, true);
}

void AppFocusLost() {
    FocusState& s = State();
    HWND active = s.active;
    if (!Find(active)) return;
    // A window that will not show itself inactive keeps the activation.
    if (!SendMessage(active, WM_NCACTIVATE, FALSE, 0) || !Find(active) || s.active != active) return;
    SendMessage(active, WM_ACTIVATE, WA_INACTIVE, 0);
    if (Find(active)) SendMessage(active, WM_ACTIVATEAPP, FALSE, 0);
    if (s.active != active) return;
    s.active = HWND();
    // Remembered only if it survived the messages.
    s.sleeping = Find(active) ? active : HWND();
    if (s.focus) ChangeFocus(HWND());
}

void AppFocusGained() {
    FocusState& s = State();
    HWND back = s.sleeping;
    // Cleared first, so the window is brought back at most once, even if it can no longer be
    // activated.
    s.sleeping = HWND();
    Window* w = Find(back);
    if (w && !w->destroying && IsShown(*w) && !s.active) Activate(back, WA_ACTIVE);
}

void ReleaseCaptureWithin(HWND window) {
    if (IsWithin(State().capture, window)) State().capture = HWND();
}

void SetSystemModal(HWND window) { State().systemModal = window; }

HWND SystemModal() { return State().systemModal; }

void ResetFocus() { State() = {}; }

}  // namespace plat::user

HWND GetFocus() { return plat::user::State().focus; }

HWND SetFocus(HWND window) {
    using namespace plat::user;
    // Taken before any activation, whose messages may move the focus too. A null result means
    // either a refusal or that nobody had the focus.
    HWND previous = State().focus;
    if (!window) {
        ChangeFocus(HWND());
        return previous;
    }
    Window* w = Find(window);
    if (!w || IsDesktop(window) || w->destroying || !IsShown(*w) || !IsUsable(*w)) return HWND();
    if (window == previous) return previous;
    HWND top = TopLevelOf(window);
    // The default answer to WM_ACTIVATE gives the focus to the top-level window itself; the
    // ChangeFocus below then moves it on to a child.
    if (State().active != top && (!Activate(top, WA_ACTIVE) || !Find(window))) return HWND();
    ChangeFocus(window);
    return previous;
}

HWND GetActiveWindow() { return plat::user::State().active; }

HWND SetActiveWindow(HWND window) {
    using namespace plat::user;
    HWND previous = State().active;
    HWND top = TopLevelOf(window);
    Window* w = Find(top);
    if (!w || IsDesktop(top) || w->destroying || !IsShown(*w)) return HWND();
    return Activate(top, WA_ACTIVE) ? previous : HWND();
}

HWND SetCapture(HWND window) {
    using namespace plat::user;
    HWND previous = State().capture;
    Window* w = Find(window);
    // A missing or dying window, or the desktop, ends the present capture instead of leaving it in
    // place.
    State().capture = (w && !IsDesktop(window) && !w->destroying) ? window : HWND();
    return previous;
}

void ReleaseCapture() { plat::user::State().capture = HWND(); }

HWND GetCapture() { return plat::user::State().capture; }
