/*
 * Sets and reads window text through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH, so the receiving
 * window's procedure decides what its text is, while SetText stores the code page 932 bytes beside
 * their UTF-8 form.
 */
#include "platform/user/window_text.h"

#include <algorithm>

#include "platform/kernel/codepage.h"
#include "platform/user/metrics.h"
#include "platform/user/nonclient_paint.h"

namespace plat::user {

void SetText(Window& window, LPCSTR text) {
    window.text = text ? text : "";
    window.titleUtf8 = plat::kernel::Cp932ToUtf8(window.text).value_or(std::string());
    if (HasCaption(window.style) && (window.style & WS_VISIBLE)) PaintNonClient(window);
}

}  // namespace plat::user

void SetWindowText(HWND window, LPCSTR text) { SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

int GetWindowText(HWND window, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Terminated first, so a message that goes unanswered still leaves an empty string.
    buffer[0] = '\0';
    return int(SendMessage(window, WM_GETTEXT, WPARAM(std::min(size, 0xFFFF)), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) { return int(SendMessage(window, WM_GETTEXTLENGTH, 0, 0)); }
