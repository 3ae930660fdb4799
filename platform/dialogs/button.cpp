// Buttons: push and default push buttons, check boxes, radio buttons and
// group boxes. The button's state lives in its window word 0.
#include "platform/dialogs/control_classes.h"
#include "platform/dialogs/control_messages.h"
#include "platform/dialogs/control_paint.h"
#include "platform/dialogs/dialog_manager.h"

namespace plat::dialogs {

namespace {

// Styles fall into four kinds that behave and paint alike. KindOf makes a check box of whatever
// style it does not list.
enum class Kind { Push, Check, Radio, Group };

// The low two bits hold the check: 0 clear, 1 checked, 2 the third state. The flags below start
// above them, so check and flags change independently in one word.
constexpr WORD kCheckMask = 0x0003;
constexpr WORD kPressed = 0x0004;
constexpr WORD kFocused = 0x0008;
constexpr WORD kTracking = 0x0010;  // the mouse button went down on it
// The space bar went down on it; only then does its release count as a click.
constexpr WORD kSpaceDown = 0x0020;
constexpr int kBox = 12;  // the check box and the radio circle
constexpr int kTextGap = 4;
// Bit 30 of a key message's lParam: the key was down before, so this is an auto-repeat.
constexpr DWORD kWasDown = 1u << 30;

DWORD StyleOf(HWND button) { return DWORD(GetWindowLong(button, GWL_STYLE)); }
DWORD TypeOf(HWND button) { return StyleOf(button) & 0x0F; }

Kind KindOf(HWND button) {
    switch (TypeOf(button)) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON: return Kind::Push;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return Kind::Radio;
        case BS_GROUPBOX: return Kind::Group;
        default: return Kind::Check;
    }
}

bool IsThreeState(HWND button) { return TypeOf(button) == BS_3STATE || TypeOf(button) == BS_AUTO3STATE; }

WORD StateOf(HWND button) { return GetWindowWord(button, 0); }

// Every change of state comes through here. An unchanged word returns early, so mouse moves during
// a press repaint only when the pressed look flips.
void SetState(HWND button, WORD state) {
    if (state == StateOf(button)) return;
    SetWindowWord(button, 0, state);
    InvalidateRect(button, nullptr, FALSE);
}

// `flag` may be several bits joined; they are set or cleared together, with one repaint.
void SetFlag(HWND button, WORD flag, bool on) {
    SetState(button, on ? StateOf(button) | flag : StateOf(button) & ~flag);
}

// Does nothing for push buttons and group boxes. Values above 2 count as 1, and 2 becomes 1 on a
// button without a third state: a plain check box sent 2 or 7 ends up checked.
void SetCheck(HWND button, WPARAM check) {
    Kind kind = KindOf(button);
    if (kind != Kind::Check && kind != Kind::Radio) return;
    WORD value = WORD(check > 2 ? 1 : check);
    if (value == 2 && !IsThreeState(button)) value = 1;
    SetState(button, WORD((StateOf(button) & ~kCheckMask) | value));
    // The checked radio button is its group's tab stop.
    if (kind == Kind::Radio) {
        DWORD style = StyleOf(button);
        SetWindowLong(button, GWL_STYLE, LONG(value ? style | WS_TABSTOP : style & ~WS_TABSTOP));
    }
}

// The auto styles change their own check before the parent hears of it, so its handler already
// reads the new value. The plain styles only notify and leave the check to the parent.
void Click(HWND button) {
    switch (TypeOf(button)) {
        case BS_AUTOCHECKBOX: SetCheck(button, (StateOf(button) & kCheckMask) ? 0 : 1); break;
        // Goes round 0, 1, 2 and back: (2 + 1) % 3 = 0.
        case BS_AUTO3STATE: SetCheck(button, ((StateOf(button) & kCheckMask) + 1) % 3); break;
        case BS_AUTORADIOBUTTON:
            // The rest of the group is cleared first, by message, so each button drops its own tab
            // stop in SetCheck as well. Only those that are checked get the message.
            for (HWND other : GroupOf(button))
                if (other != button && IsRadioButton(other) && SendMessage(other, BM_GETCHECK, 0, 0))
                    SendMessage(other, BM_SETCHECK, 0, 0);
            SetCheck(button, 1);
            break;
        case BS_GROUPBOX: return;
        default: break;
    }
    // Comes last because the parent may do anything in its handler; the button is not touched
    // after it.
    NotifyParent(button, BN_CLICKED);
}

// Ends a press by mouse or by space without clicking. The capture is released only for a mouse
// press, since the space bar never took it, and the flag has to be read before it is cleared.
void EndPress(HWND button) {
    if (StateOf(button) & kTracking) ReleaseCapture();
    SetFlag(button, kTracking | kSpaceDown | kPressed, false);
}

// The push buttons beside it show a new default when the focus comes or goes.
void RepaintPushButtons(HWND button) {
    for (HWND other : ControlsOf(GetParent(button)))
        if (IsPushButton(other)) InvalidateRect(other, nullptr, FALSE);
}

// Heavy border: the focused push button, or the default one while the focus
// is on no push button.
bool DrawsAsDefault(HWND button) {
    // The focus decides before the style does: while a sibling push button has it, even the
    // BS_DEFPUSHBUTTON one is drawn plain.
    HWND focus = GetFocus();
    if (focus == button) return true;
    if (focus && GetParent(focus) == GetParent(button) && IsPushButton(focus)) return false;
    return TypeOf(button) == BS_DEFPUSHBUTTON;
}

// What the painters need, gathered once in Paint.
struct Look {
    std::string text;
    std::uint32_t colour;
    bool focused;
    WORD state;
};

// `x` and `y` are where the text starts. The ring stands two pixels out on either side and is cut
// to `within`, so a long label cannot push it over the border.
void FocusAround(ControlPainter& paint, const Look& look, int x, int y, PixelRect within) {
    if (!look.focused || look.text.empty()) return;
    PixelRect r{x - 2, y, x + TextWidth(look.text, true) + 2, y + text::kLineHeight};
    paint.dottedRing(r.intersect(within));
}

void PaintPush(HWND button, ControlPainter& paint, PixelRect r, const Look& look) {
    paint.fill(r, kFace);
    // Black edges with the corners left out: the classic rounded look.
    paint.fill({r.left + 1, r.top, r.right - 1, r.top + 1}, kOutline);
    paint.fill({r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, kOutline);
    paint.fill({r.left, r.top + 1, r.left + 1, r.bottom - 1}, kOutline);
    paint.fill({r.right - 1, r.top + 1, r.right, r.bottom - 1}, kOutline);
    // Each border takes one pixel off every side: a 60 by 20 button leaves 58 by 18 inside the
    // outline, and 56 by 16 when the default ring is drawn too.
    PixelRect inner = Inflate(r, -1, -1);
    if (DrawsAsDefault(button)) {
        paint.ring(inner, kOutline);
        inner = Inflate(inner, -1, -1);
    }
    bool down = look.state & kPressed;
    if (down)
        paint.bevel(inner, kShadow, kFace);
    else
        paint.bevel(inner, kHighlight, kShadow, 2);
    // A pressed label moves one pixel right and down with the sunken edge.
    int shift = down ? 1 : 0;
    int width = TextWidth(look.text, true);
    int x = inner.left + (inner.width() - width) / 2 + shift;
    int y = inner.top + (inner.height() - text::kLineHeight) / 2 + shift;
    paint.text(look.text, {x, y, x + width, y + text::kLineHeight}, DT_LEFT | DT_SINGLELINE, look.colour);
    FocusAround(paint, look, x, y, Inflate(inner, -1, -1));
}

// Twelve rows of twelve, matching kBox: '#' is the outline, 'o' the inside and 'x' the dot.
constexpr const char* kCircle[kBox] = {
    "    ####    ", "  ##oooo##  ", " #oooooooo# ", " #oooooooo# ", "#ooooxxoooo#", "#oooxxxxooo#",
    "#oooxxxxooo#", "#ooooxxoooo#", " #oooooooo# ", " #oooooooo# ", "  ##oooo##  ", "    ####    ",
};

// A held button shows the face colour inside as feedback before the check changes. The radio dot
// is painted either way, in the inside colour when unchecked, or it would stay a hole in the
// circle.
void PaintMark(HWND button, ControlPainter& paint, PixelRect box, const Look& look) {
    WORD check = look.state & kCheckMask;
    std::uint32_t inside = (look.state & kPressed) ? kFace : kField;
    if (KindOf(button) == Kind::Radio) {
        paint.pattern(box.left, box.top, kCircle, '#', kOutline);
        paint.pattern(box.left, box.top, kCircle, 'o', inside);
        paint.pattern(box.left, box.top, kCircle, 'x', check ? kText : inside);
        return;
    }
    paint.ring(box, kOutline);
    // The third state is a shaded box without a cross.
    paint.fill(Inflate(box, -1, -1), check == 2 ? kShadow : inside);
    if (check != 1) return;
    // Two diagonals of eight pixels. With the box at 0, one runs from column 2 to 9 and the other
    // from 9 to 2, both over rows 2 to 9, which leaves a pixel free inside the ring.
    for (int i = 0; i < kBox - 4; ++i) {
        paint.pixel(box.left + 2 + i, box.top + 2 + i, kText);
        paint.pixel(box.right - 3 - i, box.top + 2 + i, kText);
    }
}

void PaintCheck(HWND button, ControlPainter& paint, PixelRect r, const Look& look) {
    paint.fill(r, kFace);
    // With BS_LEFTTEXT the box goes to the right edge and the text to its left.
    bool leftText = StyleOf(button) & BS_LEFTTEXT;
    int boxTop = r.top + (r.height() - kBox) / 2;
    PixelRect box = leftText ? PixelRect{r.right - kBox, boxTop, r.right, boxTop + kBox}
                             : PixelRect{r.left, boxTop, r.left + kBox, boxTop + kBox};
    PaintMark(button, paint, box, look);
    PixelRect area = leftText ? PixelRect{r.left + 2, r.top, box.left - kTextGap, r.bottom}
                              : PixelRect{box.right + kTextGap, r.top, r.right, r.bottom};
    int y = r.top + (r.height() - text::kLineHeight) / 2;
    paint.text(look.text, {area.left, y, area.right, y + text::kLineHeight}, DT_LEFT | DT_SINGLELINE, look.colour);
    FocusAround(paint, look, area.left, y, r);
}

// Only the frame and the title: the controls inside draw themselves.
void PaintGroup(ControlPainter& paint, PixelRect r, const Look& look) {
    // The top edge runs through the middle of the title line. Two rings, one pixel apart in shadow
    // and highlight, look like a groove.
    int line = r.top + text::kLineHeight / 2;
    paint.ring({r.left, line, r.right - 1, r.bottom - 1}, kShadow);
    paint.ring({r.left + 1, line + 1, r.right, r.bottom}, kHighlight);
    if (look.text.empty()) return;
    int width = TextWidth(look.text, true);
    // Painted over the frame to open a gap for the title, two pixels wider than the text on each
    // side.
    paint.fill({r.left + 6, r.top, r.left + 10 + width, r.top + text::kLineHeight}, kFace);
    paint.text(look.text, {r.left + 8, r.top, r.left + 8 + width, r.top + text::kLineHeight}, DT_LEFT | DT_SINGLELINE,
               look.colour);
}

void Paint(HWND button) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(button, &ps);
    ControlPainter paint(dc);
    RECT client;
    GetClientRect(button, &client);
    PixelRect r{client.left, client.top, client.right, client.bottom};
    // A title is drawn up to 255 bytes; the last place is for the terminating zero.
    char text[256];
    GetWindowText(button, text, sizeof text);
    Look look{text, IsWindowEnabled(button) ? kText : kGrayText, GetFocus() == button, StateOf(button)};
    switch (KindOf(button)) {
        case Kind::Push: PaintPush(button, paint, r, look); break;
        case Kind::Group: PaintGroup(paint, r, look); break;
        default: PaintCheck(button, paint, r, look); break;
    }
    EndPaint(button, &ps);
}

UINT DialogCode(HWND button) {
    switch (KindOf(button)) {
        case Kind::Push:
            // The dialog code can tell from this answer which push button is the default at the
            // moment.
            return DLGC_BUTTON | (TypeOf(button) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        case Kind::Radio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case Kind::Group: return DLGC_STATIC;
        default: return DLGC_BUTTON;
    }
}

// The coordinates are signed: under capture the pointer can be left of or above the button, where
// 0xFFFF means -1. The right and bottom edges lie outside.
bool Inside(HWND button, LPARAM lParam) {
    RECT r;
    GetClientRect(button, &r);
    short x = short(LOWORD(DWORD(lParam))), y = short(HIWORD(DWORD(lParam)));
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

LRESULT ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    bool group = KindOf(button) == Kind::Group;
    switch (message) {
        case WM_PAINT: Paint(button); return 0;
        // Claims the erasing as done, so the old picture is not wiped before Paint covers it,
        // which would flicker.
        case WM_ERASEBKGND: return 1;
        case WM_GETDLGCODE: return DialogCode(button);
        case WM_NCHITTEST:
            // Lets the mouse through the group box to what lies under it, such as the controls
            // within its frame.
            if (group) return HTTRANSPARENT;
            break;
        case WM_LBUTTONDOWN:
            if (group) return 0;
            // Moving the focus runs other windows' handlers, which may destroy this button; hence
            // the check before going on.
            SetFocus(button);
            if (!IsWindow(button)) return 0;
            // With the capture, the moves and the release arrive even when the pointer has left
            // the button.
            SetCapture(button);
            SetFlag(button, kTracking | kPressed, true);
            return 0;
        case WM_MOUSEMOVE:
            // Dragging off lifts the button and dragging back presses it again; kTracking stays
            // set throughout.
            if (StateOf(button) & kTracking) SetFlag(button, kPressed, Inside(button, lParam));
            return 0;
        case WM_LBUTTONUP: {
            // Read before EndPress clears it: kPressed tells whether the pointer was still inside,
            // and only then is it a click.
            WORD state = StateOf(button);
            if (!(state & kTracking)) return 0;
            EndPress(button);
            if (state & kPressed) Click(button);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam != VK_SPACE || group) break;
            // Repeats of a held space bar are swallowed, so they neither press again nor reach
            // DefWindowProc.
            if (!(DWORD(lParam) & kWasDown)) SetFlag(button, kSpaceDown | kPressed, true);
            return 0;
        case WM_KEYUP:
            // A space bar that went down elsewhere, before the focus came here, does not click.
            if (wParam != VK_SPACE || !(StateOf(button) & kSpaceDown)) break;
            EndPress(button);
            Click(button);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // Losing the focus gives up a press without a click.
            if (message == WM_KILLFOCUS) EndPress(button);
            SetFlag(button, kFocused, message == WM_SETFOCUS);
            if (KindOf(button) == Kind::Push) RepaintPushButtons(button);
            return 0;
        case WM_CANCELMODE: EndPress(button); return 0;
        case WM_ENABLE: InvalidateRect(button, nullptr, FALSE); return 0;
        case WM_SETTEXT: {
            // The new text has to be stored before the repaint is asked for.
            LRESULT done = DefWindowProc(button, message, wParam, lParam);
            InvalidateRect(button, nullptr, FALSE);
            return done;
        }
        case BM_GETCHECK: return KindOf(button) == Kind::Push || group ? 0 : StateOf(button) & kCheckMask;
        case BM_SETCHECK: SetCheck(button, wParam); return 0;
        // kTracking and kSpaceDown are kept private.
        case BM_GETSTATE: return StateOf(button) & (kCheckMask | kPressed | kFocused);
        case BM_SETSTATE: SetFlag(button, kPressed, wParam != 0); return 0;
        case BM_SETSTYLE:
            // Only the type in the low four bits is replaced; the other styles, BS_LEFTTEXT among
            // them, stay.
            SetWindowLong(button, GWL_STYLE, LONG((StyleOf(button) & ~DWORD(0x0F)) | (wParam & 0x0F)));
            if (LOWORD(DWORD(lParam))) InvalidateRect(button, nullptr, FALSE);
            return 0;
        // A click asked for by message: the same path as a real one, but without the pressed look.
        case kClickButton: Click(button); return 0;
        default: break;
    }
    return DefWindowProc(button, message, wParam, lParam);
}

}  // namespace plat::dialogs
