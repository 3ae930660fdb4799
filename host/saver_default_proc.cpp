#include "host/saver_default_proc.h"

#include "password/password_prompt.h"
#include "scenes/scene_context.h"

BOOL mouseSeen;
POINT firstCursorPos;
BOOL wakeActive;
BOOL imeWasEnabled;

namespace {

LRESULT Wake(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Input while the prompt is up, or after the close was posted, is dropped.
    if (wakeActive)
        return 0;
    wakeActive = 1;
    if (PromptForPassword(sceneContext.saverWindow)) {
        // wakeActive stays set until the window is gone.
        PostMessage(window, WM_CLOSE, 0, 0);
    } else {
        wakeActive = 0;
        SetFocus(sceneContext.saverWindow);
        if (message == WM_MOUSEMOVE)
            mouseSeen = 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// The distance is measured from the reference, not from the last move, so a
// slow drift wakes the saver once it adds up to more than 3 pixels.
LRESULT WatchCursor(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!mouseSeen) {
        GetCursorPos(&firstCursorPos);
        mouseSeen = 1;
        return DefWindowProc(window, message, wParam, lParam);
    }
    POINT now;
    GetCursorPos(&now);
    short dx = short(now.x - firstCursorPos.x);
    short dy = short(now.y - firstCursorPos.y);
    if (dx < 0)
        dx = short(-dx);
    if (dy < 0)
        dy = short(-dy);
    if (short(dx + dy) > 3)
        return Wake(window, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

// One pixel right and up of the click, or left and up where the cursor could
// move in neither direction (the bottom-right corner).
void NudgeCursor()
{
    POINT p;
    GetCursorPos(&p);
    p.x = short(p.x + 1);
    p.y = short(p.y + 1);
    SetCursorPos(p.x, p.y);
    POINT q;
    GetCursorPos(&q);
    if (q.x != p.x && q.y != p.y)
        p.x = short(p.x - 2);
    p.y = short(p.y - 2);
    SetCursorPos(p.x, p.y);
}

}  // namespace

LRESULT SaverDefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        imeWasEnabled = WINNLSEnableIME(HWND(), FALSE);
        break;
    case WM_DESTROY:
        if (imeWasEnabled)
            WINNLSEnableIME(HWND(), TRUE);
        PostQuitMessage(0);
        break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
        if (wParam == 0)
            return WatchCursor(window, message, wParam, lParam);
        break;
    case WM_SETCURSOR:
        SetCursor(HCURSOR());
        break;
    case WM_NCACTIVATE:
        // Never shown as deactivated, except to let the prompt take over.
        if (wParam == 0 && !wakeActive)
            return 0;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return Wake(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
        // The window closes only through a wake that the prompt allows.
        if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE)
            return 0;
        break;
    case WM_MOUSEMOVE:
        return WatchCursor(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        NudgeCursor();
        return Wake(window, message, wParam, lParam);
    }
    return DefWindowProc(window, message, wParam, lParam);
}
