// Static controls: text (its mnemonic underlined, wrapped at words and
// between Japanese characters) and icons. An icon static's icon lives in its
// window word 0.
#include <cstdlib>
#include <string>

#include "platform/dialogs/control_classes.h"
#include "platform/dialogs/control_paint.h"
#include "platform/dialogs/dialogs.h"

namespace plat::dialogs {

namespace {

constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;

DWORD StyleOf(HWND control) { return DWORD(GetWindowLong(control, GWL_STYLE)); }
// The low four bits hold one type number, not separate flags, so they are compared as a whole:
// SS_ICON is 3, which also has the bits of SS_CENTER (1) and SS_RIGHT (2).
bool IsIcon(HWND control) { return (StyleOf(control) & 0x0F) == SS_ICON; }

// An icon static names its icon: "#n" for a number, else by name.
HICON IconNamed(HINSTANCE instance, LPCSTR name) {
    // A missing or empty name gives a null icon, and Paint then draws just the background.
    if (!name || !*name) return HICON();
    // "#12" loads the icon with number 12; the number is cut to 16 bits, so "#65537" would load 1.
    if (name[0] == '#') return LoadIcon(instance, MAKEINTRESOURCE(WORD(std::atoi(name + 1))));
    return LoadIcon(instance, name);
}

// Turns the control's style into DrawText flags. Types without a case of their own are drawn left
// aligned and wrapped.
UINT TextFormat(DWORD style) {
    UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    switch (style & 0x0F) {
        case SS_CENTER: return format | DT_CENTER | DT_WORDBREAK;
        case SS_RIGHT: return format | DT_RIGHT | DT_WORDBREAK;
        case SS_LEFTNOWORDWRAP: return format | DT_LEFT | DT_EXPANDTABS;
        default: return format | DT_LEFT | DT_WORDBREAK;
    }
}

// Fills the whole client area before drawing, which is why the messages below can skip erasing the
// background.
void Paint(HWND control) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(control, &ps);
    ControlPainter paint(dc);
    RECT client;
    GetClientRect(control, &client);
    PixelRect r{client.left, client.top, client.right, client.bottom};
    paint.fill(r, kFace);
    if (IsIcon(control)) {
        if (HICON icon{GetWindowWord(control, 0)}) DrawIcon(dc, 0, 0, icon);
    } else {
        // Text beyond 1023 bytes is cut off here, since the buffer also holds the terminating
        // zero.
        char text[1024];
        GetWindowText(control, text, sizeof text);
        paint.text(text, r, TextFormat(StyleOf(control)), IsWindowEnabled(control) ? kText : kGrayText);
    }
    EndPaint(control, &ps);
}

}  // namespace

LRESULT StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            if (IsIcon(control)) {
                const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
                // The icon's handle goes into window word 0, where Paint and the STM_ messages
                // find it.
                SetWindowWord(control, 0, IconNamed(create->hInstance, create->lpszName).value);
                // An icon static takes the icon's size whatever it was given.
                MoveWindow(control, create->x, create->y, user::kIconSize, user::kIconSize, FALSE);
            }
            return 0;
        case WM_PAINT: Paint(control); return 0;
        // Claims the erasing as done, because Paint covers the background itself and a separate
        // erase could flicker.
        case WM_ERASEBKGND: return 1;
        // Lets mouse input pass through to the window underneath, so a label doesn't take clicks.
        case WM_NCHITTEST: return HTTRANSPARENT;
        case WM_GETDLGCODE: return DLGC_STATIC;
        case WM_ENABLE: InvalidateRect(control, nullptr, FALSE); return 0;
        case WM_SETTEXT: {
            // DefWindowProc stores the new text first; the repaint that follows reads it back with
            // GetWindowText.
            LRESULT done = DefWindowProc(control, message, wParam, lParam);
            InvalidateRect(control, nullptr, FALSE);
            return done;
        }
        case STM_SETICON: {
            // The previous handle is returned to the sender and not destroyed here.
            WORD old = SetWindowWord(control, 0, wParam);
            InvalidateRect(control, nullptr, FALSE);
            return old;
        }
        case STM_GETICON: return GetWindowWord(control, 0);
        default: return DefWindowProc(control, message, wParam, lParam);
    }
}

}  // namespace plat::dialogs
