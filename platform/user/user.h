// The window manager: windows, the message queue, timers, input, focus and
// activation, the message-filter hook and the services around them.
#pragma once

#include "platform/types.h"
#include "platform/virtual_keys.h"

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
using TIMERPROC = void (*)(HWND window, UINT message, UINT id, DWORD time);
using FARPROC = void (*)();
using ATOM = UINT;

// Messages
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// Made on demand by PendingPaint from a window's pending state. It keeps coming back until
// BeginPaint clears that state, so a handler has to call BeginPaint even if it draws nothing.
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
// BeginPaint sends this when an erase is pending, with the DC's value in wParam. A nonzero answer
// means the background is done and makes fErase FALSE.
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
// wParam carries the timer's number and lParam its procedure, null if none was given. IsTimerProc
// can check the procedure against the live timers before it is called.
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// Private messages start here, well below the numbers RegisterWindowMessage gives out, which start
// at 0xC000.
inline constexpr UINT WM_USER = 0x0400;

// WM_ACTIVATE's wParam
inline constexpr WPARAM WA_INACTIVE = 0;
// Both active values are nonzero, so a test against WA_INACTIVE covers activation by click and by
// other means.
inline constexpr WPARAM WA_ACTIVE = 1;
inline constexpr WPARAM WA_CLICKACTIVE = 2;

// Mouse message wParam flags
inline constexpr WPARAM MK_LBUTTON = 0x0001;
// Single bits that combine: the left button held with Shift gives 0x0005. Test with &, not ==.
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// System commands
inline constexpr WPARAM SC_SIZE = 0xF000;
// The commands are multiples of 0x10. Windows uses the low four bits of WM_SYSCOMMAND's wParam
// itself, so mask with 0xFFF0 before comparing: 0xF012 becomes 0xF010.
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_NEXTWINDOW = 0xF040;
inline constexpr WPARAM SC_PREVWINDOW = 0xF050;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_KEYMENU = 0xF100;
inline constexpr WPARAM SC_RESTORE = 0xF120;
inline constexpr WPARAM SC_TASKLIST = 0xF130;
inline constexpr WPARAM SC_SCREENSAVE = 0xF140;
inline constexpr WPARAM SC_HOTKEY = 0xF150;

// Window styles
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
// The sum of WS_BORDER and WS_DLGFRAME, 0x00800000 + 0x00400000, so it needs a test for both bits,
// as in HasCaption.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
// Alone it gives a frame of kBorderWidth. On a child it also makes Invalidate flag the frame for
// repainting, since that frame lies on the parent's picture.
inline constexpr DWORD WS_BORDER = 0x00800000;
// Without WS_BORDER this selects the wider dialog frame; together with it, it makes a caption.
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
// Has a visible effect only with a caption: PaintNonClient returns before the box is drawn when
// there is none.
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
// Gives the dialog frame whatever the border bits say, so a captioned dialog gets the wide frame
// too.
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;

// Class styles
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_SAVEBITS = 0x0800;

// GetWindowLong / GetWindowWord
inline constexpr int GWL_WNDPROC = -4;
// The predefined fields have negative indexes, which keeps them apart from the window's extra
// bytes, addressed from 0 upwards.
inline constexpr int GWW_HINSTANCE = -6;
inline constexpr int GWW_HWNDPARENT = -8;
inline constexpr int GWW_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;

// ShowWindow
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNA = 8;

// WM_SIZE's wParam
inline constexpr WPARAM SIZE_RESTORED = 0;

// WM_NCHITTEST results
inline constexpr LRESULT HTERROR = -2;
// Two of the results are negative, so keep them in a signed type when comparing.
inline constexpr LRESULT HTTRANSPARENT = -1;
inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCLIENT = 1;
inline constexpr LRESULT HTCAPTION = 2;
inline constexpr LRESULT HTSYSMENU = 3;
inline constexpr LRESULT HTBORDER = 18;

// GetWindow
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;

// PeekMessage
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// Hooks
inline constexpr int WH_MSGFILTER = -1;
inline constexpr int MSGF_DIALOGBOX = 0;
inline constexpr int MSGF_MESSAGEBOX = 1;
inline constexpr int MSGF_MENU = 2;

// System metrics
inline constexpr int SM_CXSCREEN = 0;
// Both screen sizes are read from the backend at each call, so they follow what it reports.
inline constexpr int SM_CYSCREEN = 1;
// Includes the dark line under the caption bar, but not the frame above it.
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
// Answered with 0, the same as an index GetSystemMetrics does not know.
inline constexpr int SM_PENWINDOWS = 41;

// System icons and cursors (LoadIcon / LoadCursor with no instance)
inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(32512);
// These are numbers packed into a pointer, not strings. Reading through one is invalid, so code
// that takes a name must test IS_INTRESOURCE first, as RegisterWindowMessage does.
inline const LPCSTR IDI_HAND = MAKEINTRESOURCE(32513);
inline const LPCSTR IDI_QUESTION = MAKEINTRESOURCE(32514);
inline const LPCSTR IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline const LPCSTR IDI_ASTERISK = MAKEINTRESOURCE(32516);
// The same number as IDI_APPLICATION; only the function it is passed to, LoadCursor or LoadIcon,
// tells the two apart.
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct CREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Height before width and y before x, the reverse of CreateWindowEx's parameters, so an
    // initializer by position must swap them.
    int cy, cx, y, x;
    // Signed, unlike the DWORD parameter: a style with WS_POPUP, the top bit, shows up as a
    // negative number, so test bits rather than compare sizes.
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

// Filled in by BeginPaint and handed back to EndPaint, which releases the hdc stored here. rcPaint
// is in client coordinates. When BeginPaint fails it leaves the structure untouched.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

// Classes and windows
ATOM RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                    HWND parent, HMENU menuOrId, HINSTANCE instance, void* createParams);
HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menuOrId, HINSTANCE instance, void* createParams);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);  // screen coordinates
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL ShowWindow(HWND window, int command);  // whether it was visible before
BOOL IsWindowVisible(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);  // whether it was disabled before
BOOL IsWindowEnabled(HWND window);
void SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR buffer, int size);
int GetWindowTextLength(HWND window);
LONG GetWindowLong(HWND window, int index);
LONG SetWindowLong(HWND window, int index, LONG value);
WORD GetWindowWord(HWND window, int index);
WORD SetWindowWord(HWND window, int index, WORD value);  // window extra bytes (index >= 0)
HWND GetParent(HWND window);
HWND GetWindow(HWND window, UINT relation);
HWND GetDesktopWindow();
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
HWND WindowFromPoint(POINT point);
void BringWindowToTop(HWND window);
// The window rectangle that gives `rect` as the client area.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

// Drawing into windows
HDC GetDC(HWND window);  // the client area
int ReleaseDC(HWND window, HDC dc);
HDC GetWindowDC(HWND window);  // the whole window, frame included
// A null rect means the whole client area. A null window means all top-level windows, and the rect
// is then ignored.
void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Returns a null DC for an unknown window, the desktop or a null paint, and then leaves the update
// region as it was.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);

// Messages
BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last);
BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Returns 0 for a null, empty or numeric name, and once all numbers up to 0xFFFF are used: 0xFFFF
// - 0xC000 + 1 leaves room for 16384 names.
UINT RegisterWindowMessage(LPCSTR name);
DWORD GetMessageTime();
DWORD GetTickCount();  // milliseconds on the backend's clock

// Timers
UINT SetTimer(HWND window, UINT id, UINT period, TIMERPROC proc);
// For a timer set without a window, pass a null window and the number SetTimer returned, not the
// one asked for.
BOOL KillTimer(HWND window, UINT id);

// Input
BOOL GetCursorPos(POINT* point);
void SetCursorPos(int x, int y);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
int ShowCursor(BOOL show);
HWND SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();
int GetKeyState(int key);  // negative while down
short GetAsyncKeyState(int key);

// Focus and activation
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();

// The message-filter hook. SetWindowsHook returns the next hook in the chain
// (what DefHookProc needs); CallMsgFilter is what modal loops call before they
// dispatch a message: nonzero means the hook consumed it.
HOOKPROC SetWindowsHook(int id, HOOKPROC proc);
BOOL UnhookWindowsHook(int id, HOOKPROC proc);
LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC* nextHook);
BOOL CallMsgFilter(MSG* msg, int code);

// Procedure instances: the same procedure back, or null when none can be made.
FARPROC MakeProcInstanceRaw(FARPROC proc, HINSTANCE instance);
// Each successful MakeProcInstanceRaw needs one call here, even for the same procedure, because
// instances are counted. A procedure with no live instance is ignored, so the count cannot drop
// below zero.
void FreeProcInstanceRaw(FARPROC proc);
template <class Proc>
Proc MakeProcInstance(Proc proc, HINSTANCE instance) {
    // FARPROC serves only to carry the pointer; casting it back to the exact type given is what
    // makes the result valid to call.
    return reinterpret_cast<Proc>(MakeProcInstanceRaw(reinterpret_cast<FARPROC>(proc), instance));
}
template <class Proc>
void FreeProcInstance(Proc proc) {
    FreeProcInstanceRaw(reinterpret_cast<FARPROC>(proc));
}

// Services
int GetSystemMetrics(int index);
// The window is ignored: the switch is one for the whole program. Turning it off stops text input
// even while an edit field wants it, and turning it on again restores it.
BOOL WINNLSEnableIME(HWND window, BOOL enable);  // the previous state
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL DestroyIcon(HICON icon);  // an icon loaded from a module; system icons stay
void MessageBeep(UINT type);
