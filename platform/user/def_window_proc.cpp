// What a window does with a message its procedure leaves to the platform.
#include "platform/gdi/gdi.h"
#include "platform/kernel/dbcs.h"
#include "platform/user/cursor.h"
#include "platform/user/metrics.h"
#include "platform/user/nonclient_paint.h"
#include "platform/user/window_drag.h"
#include "platform/user/window_table.h"
#include "platform/user/window_text.h"
#include "platform/user/window_tree.h"

namespace plat::user {

namespace {

// Set in a key message's lParam while Alt is held down.
constexpr DWORD kContextAlt = 1u << 29;

LRESULT EraseBackground(Window& w, HDC dc) {
    HBRUSH brush = w.windowClass ? w.windowClass->background : HBRUSH();
    // 0 tells the sender that the background has not been erased.
    if (!brush) return 0;
    RECT client{0, 0, short(ClientWidth(w)), short(ClientHeight(w))};
    FillRect(dc, &client, brush);
    return 1;
}

LRESULT SetCursorFor(HWND window, WPARAM wParam, LPARAM lParam) {
    // A parent may choose the cursor for its children.
    Window* w = Find(window);
    // The parent's procedure may bring the message back here, so the question can climb through
    // the ancestors before this window answers. The first nonzero answer ends it.
    if (w && w->isChild() && Find(w->parent) && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    // The parent's procedure may have destroyed this window, so its pointer is fetched again.
    w = Find(window);
    if (!w) return FALSE;
    // The cast to short keeps the sign of the hit code, as HTERROR is negative.
    LRESULT hit = short(LOWORD(DWORD(lParam)));
    if (hit == HTCLIENT) {
        HCURSOR cursor = w->windowClass ? w->windowClass->cursor : HCURSOR();
        // A class without a cursor leaves whatever the window set.
        if (!cursor) return FALSE;
        SetCursor(cursor);
        return TRUE;
    }
    if (hit == HTERROR || hit == HTNOWHERE) return FALSE;
    SetCursor(ArrowCursor());
    return TRUE;
}

LRESULT HitTest(const Window& w, LPARAM lParam) {
    POINT p{short(LOWORD(DWORD(lParam))), short(HIWORD(DWORD(lParam)))};
    // Works from the outside in: outside the window, in the client area, then on the caption. A
    // point that none of these claims lies on the border.
    PixelRect whole = OnScreen(w, true);
    if (!Contains(whole, p)) return HTNOWHERE;
    if (Contains(OnScreen(w, false), p)) return HTCLIENT;
    if (HasCaption(w.style)) {
        int frame = FrameWidth(w.style, w.exStyle);
        PixelRect bar{whole.left + frame, whole.top + frame, whole.right - frame,
                      whole.top + frame + kCaptionHeight - 1};
        if (Contains(bar, p)) {
            // The menu box is a square at the left end of the caption: a bar 20 pixels high gives
            // it 20 columns.
            bool onMenuBox = (w.style & WS_SYSMENU) && p.x < bar.left + bar.height();
            return onMenuBox ? HTSYSMENU : HTCAPTION;
        }
    }
    return HTBORDER;
}

// The text cut to the buffer, never inside a double-byte character.
LRESULT CopyText(const std::string& text, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    std::size_t n = 0;
    while (n < text.size()) {
        std::size_t step = plat::kernel::CharSizeAt(text, n);
        // One byte is kept for the terminator. With size 4 and two double-byte characters just the
        // first is copied, since 2 + 2 > 3.
        if (n + step > std::size_t(size - 1)) break;
        n += step;
    }
    text.copy(buffer, n);
    buffer[n] = '\0';
    return LRESULT(n);
}

}  // namespace

}  // namespace plat::user

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace plat::user;
    // The pointer holds good only until a message is sent or the window is destroyed. The cases
    // below that do either go on with the handle and leave `w` alone afterwards.
    Window* w = Find(window);
    if (!w || IsDesktop(window)) return 0;
    switch (message) {
        case WM_CLOSE: DestroyWindow(window); return 0;
        case WM_SYSCOMMAND:
            // The low four bits are not part of the command, so 0xF062 closes the window just as
            // 0xF060 does.
            if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+F4 closes the active window, through its close command.
            if (wParam == VK_F4 && (DWORD(lParam) & kContextAlt)) {
                HWND active = GetActiveWindow();
                // Posted rather than sent, so the window is not closed while this key is still
                // being handled.
                PostMessage(active ? active : TopLevelOf(window), WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return 0;
        case WM_ERASEBKGND: return EraseBackground(*w, HDC(wParam));
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // Nothing is drawn, but the pair marks the window as painted; without it WM_PAINT
            // would keep coming.
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_NCPAINT: PaintNonClient(*w); return 0;
        case WM_NCACTIVATE:
            // Set before painting, since the painting gets its state from the window. The TRUE
            // below agrees to the change; a zero would let the window refuse an unforced
            // deactivation.
            w->captionActive = wParam != 0;
            PaintNonClient(*w);
            return TRUE;
        case WM_ACTIVATE:
            // Activate() records the active window before it sends this message, so SetFocus finds
            // a top-level window active already and does not activate it again.
            if (wParam != WA_INACTIVE) SetFocus(window);
            return 0;
        case WM_SETCURSOR: return SetCursorFor(window, wParam, lParam);
        case WM_NCHITTEST: return HitTest(*w, lParam);
        case WM_NCLBUTTONDOWN:
            if (LRESULT(wParam) == HTCAPTION) StartDrag(TopLevelOf(window));
            return 0;
        case WM_SETTEXT: SetText(*w, reinterpret_cast<LPCSTR>(lParam)); return TRUE;
        case WM_GETTEXT: return CopyText(w->text, reinterpret_cast<LPSTR>(lParam), int(wParam));
        // In bytes and without the terminator, so a buffer for the whole text needs one more.
        case WM_GETTEXTLENGTH: return LRESULT(w->text.size());
        default: return 0;
    }
}
