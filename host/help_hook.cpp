#include "host/saver_main.h"

namespace {

// The first window up the parent chain that is not a child, or the last
// child when a parent link is 0.
HWND HelpTarget(HWND window)
{
    for (;;) {
        HWND target = window;
        if (!(GetWindowLong(target, GWL_STYLE) & WS_CHILD))
            return target;
        window = HWND(GetWindowWord(target, GWW_HWNDPARENT));
        if (!window)
            return target;
    }
}

}  // namespace

LRESULT HELPMESSAGEFILTERHOOKFUNCTION(int code, WPARAM wParam, LPARAM message)
{
    short filterCode = short(code);
    if (filterCode < 0)
        return DefHookProc(code, wParam, message, &nextHook);
    // Menus and message boxes run their own loops: F1 there is not ours.
    if (filterCode > 0)
        return 0;

    const MSG* msg = reinterpret_cast<const MSG*>(message);
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && msg->hwnd) {
        PostMessage(HelpTarget(msg->hwnd), helpMessage, 0, 0);
        return 1;
    }
    return DefHookProc(code, wParam, message, &nextHook);
}
