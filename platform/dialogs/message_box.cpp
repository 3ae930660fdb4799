// Message boxes: a dialog made in memory, sized to its text (line breaks
// kept, long lines wrapped), with the icon of its style, centred on the
// screen and run modally with the message box's filter code.
#include <algorithm>
#include <string>

#include "platform/dialogs/control_paint.h"
#include "platform/dialogs/dialog_manager.h"

namespace plat::dialogs {

namespace {

constexpr int kMargin = 16;
constexpr int kIconGap = 16;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 16;

struct BoxButton {
    WORD id;
    const char* text;
};

std::vector<BoxButton> ButtonsOf(UINT style) {
    if ((style & 0x0F) == MB_OKCANCEL) return {{IDOK, "OK"}, {IDCANCEL, "ｷｬﾝｾﾙ"}};
    return {{IDOK, "OK"}};
}

// The icon's number, which LayOut turns into the static's text, as in "#32513"; 0 means no icon,
// and no room is kept for one.
WORD IconOf(UINT style) {
    switch (style & 0xF0) {
        case MB_ICONHAND: return 32513;
        case MB_ICONQUESTION: return 32514;
        case MB_ICONEXCLAMATION: return 32515;
        case MB_ICONASTERISK: return 32516;
        default: return 0;
    }
}

// Works from the inside out: the wrapped text, then the client area that holds icon, text and
// buttons, then the frame around it, whose size centres the box. The controls come last, placed
// from the client area's top-left.
DialogShape LayOut(LPCSTR text, LPCSTR caption, UINT style) {
    DialogShape shape;
    shape.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | ((style & MB_SYSTEMMODAL) ? DS_SYSMODAL : 0);
    // Only a null caption gets the default; an empty one stays empty.
    shape.caption = caption ? caption : "エラー";
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int textWidth = 0;
    // Wrapped where the screen demands, each line then ended by a line break,
    // so that the static shows exactly these lines.
    std::vector<std::string> lines =
        WrappedLines(text ? text : "", std::max(screenWidth * 5 / 8, 8 * text::kHalfWidth), &textWidth);
    std::string shown;
    for (std::size_t i = 0; i < lines.size(); ++i) shown += (i ? "\n" : "") + lines[i];
    int textHeight = int(lines.size()) * text::kLineHeight;

    WORD icon = IconOf(style);
    int iconWidth = icon ? user::kIconSize + kIconGap : 0;
    int contentHeight = std::max(icon ? user::kIconSize : 0, textHeight);
    std::vector<BoxButton> buttons = ButtonsOf(style);
    // Needs at least one button, as size() - 1 would wrap around at none; two give 2 * 80 + 16 =
    // 176.
    int buttonsWidth = int(buttons.size()) * kButtonWidth + int(buttons.size() - 1) * kButtonGap;
    int titleWidth = TextWidth(shape.caption, false) + user::kCaptionHeight + 2 * kMargin;
    // The widest row rules: with two buttons the box is at least 176 + 2 * 16 = 208 wide, however
    // short the text.
    int width = std::max({iconWidth + textWidth + 2 * kMargin, buttonsWidth + 2 * kMargin, titleWidth});
    int buttonTop = kMargin + contentHeight + kMargin;
    int height = buttonTop + kButtonHeight + kMargin;

    RECT frame{0, 0, short(width), short(height)};
    AdjustWindowRectEx(&frame, shape.style, FALSE, WS_EX_DLGMODALFRAME);
    // AdjustWindowRectEx moves frame.left below 0, so subtracting it leads from the centred
    // frame's edge to the client's. With a screen of 640, a width of 208 and borders of 3, the
    // frame starts at (640 - 214) / 2 = 213 and the client at 216.
    int left = (screenWidth - (frame.right - frame.left)) / 2 - frame.left;
    // A box taller than the screen starts at the screen's top, which keeps its caption in view.
    int top = std::max(0, (screenHeight - (frame.bottom - frame.top)) / 2) - frame.top;
    shape.client = {left, top, left + width, top + height};

    if (icon) {
        int y = kMargin + (contentHeight - user::kIconSize) / 2;
        shape.controls.push_back({"STATIC",
                                  std::string("#").append(std::to_string(icon)),
                                  WS_VISIBLE | SS_ICON,
                                  0,
                                  0xFFFF,
                                  {kMargin, y, kMargin + user::kIconSize, y + user::kIconSize}});
    }
    int textTop = kMargin + (contentHeight - textHeight) / 2;
    // SS_NOPREFIX shows an '&' in the text as it is, not as a mnemonic's underline.
    shape.controls.push_back({"STATIC",
                              shown,
                              WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                              0,
                              0xFFFF,
                              {kMargin + iconWidth, textTop, kMargin + iconWidth + textWidth, textTop + textHeight}});
    int x = (width - buttonsWidth) / 2;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // OK comes first in both button lists, so it is the default; it alone opens a group, which
        // the other button then belongs to.
        DWORD kind = i == 0 ? BS_DEFPUSHBUTTON | WS_GROUP : BS_PUSHBUTTON;
        shape.controls.push_back({"BUTTON",
                                  buttons[i].text,
                                  WS_VISIBLE | WS_TABSTOP | kind,
                                  0,
                                  buttons[i].id,
                                  {x, buttonTop, x + kButtonWidth, buttonTop + kButtonHeight}});
        x += kButtonWidth + kButtonGap;
    }
    return shape;
}

BOOL MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG: return TRUE;
        // A button's id is itself the box's answer. A command whose id names no control, other
        // than IDCANCEL, is taken and changes nothing.
        case WM_COMMAND:
            // Escape and Close in a box without Cancel answer as its OK button.
            if (GetDlgItem(box, short(wParam)))
                EndDialog(box, wParam);
            else if (wParam == IDCANCEL && !GetDlgItem(box, IDCANCEL))
                EndDialog(box, IDOK);
            return TRUE;
        default: return FALSE;
    }
}

}  // namespace

}  // namespace plat::dialogs

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    using namespace plat::dialogs;
    MessageBeep(style & 0xF0);
    int result = RunModalDialog(LayOut(text, caption, style), HINSTANCE(), owner, MessageBoxProc, MSGF_MESSAGEBOX, 0);
    // A negative result becomes 0, which is no button's id.
    return result < 0 ? 0 : result;
}
