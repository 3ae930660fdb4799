// Single-line edit fields: typing ASCII and Japanese (a double-byte
// character arrives as two WM_CHAR bytes and goes in whole), the caret keys,
// selection with Shift and the mouse, scrolling that keeps the caret in view,
// the password style and the clipboard.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/dialogs/clipboard.h"
#include "platform/dialogs/control_classes.h"
#include "platform/dialogs/control_messages.h"
#include "platform/dialogs/control_paint.h"
#include "platform/dialogs/control_store.h"
#include "platform/dialogs/edit_buffer.h"
#include "platform/kernel/dbcs.h"
#include "platform/text/font.h"
#include "platform/user/text_input.h"
#include "platform/user/window_table.h"
#include "platform/user/window_text.h"

namespace plat::dialogs {

namespace {

// Runs the edit control: EditProc turns window messages into operations on an EditBuffer, and
// Paint draws the field from it. Each window's EditState lives in Edits() from WM_CREATE to
// WM_DESTROY. After creation a change of text ends in Changed, which scrolls, mirrors the text and
// tells the parent, while a mere move of caret or selection ends in Moved, which scrolls and
// repaints. Positions are byte offsets; WidthOf and BoundaryAtX convert between them and pixels.
// Notifications and focus changes can run other code, so afterwards the state is looked up again
// or left alone.
constexpr int kMargin = 2;
constexpr char kPasswordMask = '*';

struct EditState {
    EditBuffer buffer;
    int scroll = 0;  // pixels of the text scrolled off to the left
    // The first byte of a double-byte character whose second byte has not come yet; 0 when none is
    // waiting.
    BYTE pendingLead = 0;
    // Nonzero makes this a password field, with this character shown for each one of the text.
    char mask = 0;
    bool selecting = false;
};

ControlStore<EditState>& Edits() {
    static ControlStore<EditState> edits;
    return edits;
}

constexpr bool IsTrailByte(BYTE b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// How wide the text between two boundaries shows: one mask character per
// character in the password style.
int WidthOf(const EditState& s, std::size_t from, std::size_t to) {
    int width = 0;
    // The mask counts before the character's size, so a double-byte character in a password is
    // only a half-width mask wide.
    for (std::size_t at = from; at < to; at = s.buffer.nextBoundary(at))
        width += s.mask || kernel::CharSizeAt(s.buffer.text(), at) == 1 ? text::kHalfWidth : text::kFullWidth;
    return width;
}

std::string Shown(const EditState& s, std::size_t from, std::size_t to) {
    if (!s.mask) return s.buffer.text().substr(from, to - from);
    std::string masks;
    for (std::size_t at = from; at < to; at = s.buffer.nextBoundary(at)) masks += s.mask;
    return masks;
}

int FieldWidth(HWND edit) {
    RECT r;
    GetClientRect(edit, &r);
    // At least 1, so the scroll arithmetic never works with a zero or negative width: a client 3
    // pixels wide would give -1.
    return std::max(r.right - 2 * kMargin, 1);
}

// Past the right edge, the scroll puts the caret in the last column: with width 100 and caretX 150
// it becomes 51, and the caret shows at 99. Past the left edge it leaves a third of the field
// visible before the caret, so that moving on left does not scroll at each step.
void KeepCaretInView(HWND edit, EditState& s) {
    int width = FieldWidth(edit);
    int caretX = WidthOf(s, 0, s.buffer.caret()), total = WidthOf(s, 0, s.buffer.text().size());
    if (caretX - s.scroll >= width)
        s.scroll = caretX - width + 1;
    else if (caretX < s.scroll)
        s.scroll = caretX - width / 3;
    // The extra pixel is the caret's own column after the last character. The inner max keeps the
    // upper bound from falling below 0, which std::clamp requires, and a text made shorter is
    // pulled back into view.
    s.scroll = std::clamp(s.scroll, 0, std::max(0, total - width + 1));
}

std::size_t BoundaryAtX(const EditState& s, int x) {
    int textX = x - kMargin + s.scroll, left = 0;
    const std::string& text = s.buffer.text();
    for (std::size_t at = 0; at < text.size(); at = s.buffer.nextBoundary(at)) {
        int width = WidthOf(s, at, s.buffer.nextBoundary(at));
        // A click goes to the nearer side of a character: in one 16 pixels wide, the first 8
        // pixels give the boundary before it and the rest the one after. An x left of the text
        // gives 0.
        if (textX < left + width / 2) return at;
        left += width;
    }
    return text.size();
}

void Moved(HWND edit) {
    if (EditState* s = Edits().find(edit)) KeepCaretInView(edit, *s);
    InvalidateRect(edit, nullptr, FALSE);
}

// The window's text follows the field's, so that WM_GETTEXT answers as for
// any window; a password stays in the field alone, which answers for it.
void MirrorText(HWND edit, const EditState& s) {
    if (user::Window* w = user::Find(edit)) user::SetText(*w, s.mask ? "" : s.buffer.text().c_str());
}

// The state is used only before the first notification, since the parent's answer may set the text
// again or destroy the field. By then the scroll and the window's text already match the buffer.
void Changed(HWND edit) {
    if (EditState* s = Edits().find(edit)) {
        KeepCaretInView(edit, *s);
        MirrorText(edit, *s);
    }
    NotifyParent(edit, EN_UPDATE);
    InvalidateRect(edit, nullptr, FALSE);
    NotifyParent(edit, EN_CHANGE);
}

void Insert(HWND edit, EditState& s, std::string_view bytes) {
    bool changed = false;
    bool whole = s.buffer.replaceSelection(bytes, &changed);
    if (changed) Changed(edit);
    if (!whole) NotifyParent(edit, EN_MAXTEXT);
}

void Type(HWND edit, EditState& s, BYTE c) {
    // The waiting lead byte is taken out whatever comes next. The pair is tested first because a
    // trail byte can look like a character of its own: 0x83 0x5C is one character, though 0x5C
    // alone is a backslash. A byte that cannot be a trail drops the lead and is handled by itself.
    if (BYTE lead = std::exchange(s.pendingLead, 0); lead && IsTrailByte(c)) {
        const char pair[] = {char(lead), char(c)};
        Insert(edit, s, {pair, 2});
        return;
    }
    if (c == '\b') {
        if (s.buffer.deleteBackward()) Changed(edit);
    } else if (kernel::IsLeadByte(c)) {
        // Nothing is inserted or repainted until the second byte arrives.
        s.pendingLead = c;
    } else if (c >= ' ' && c != 0x7F) {
        const char one = char(c);
        Insert(edit, s, {&one, 1});
    }
}

void Copy(const EditState& s) {
    // A password never leaves its field.
    if (!s.mask && s.buffer.hasSelection()) ClipboardText() = s.buffer.selectedText();
}

void Paste(HWND edit, EditState& s) {
    const std::string& clip = ClipboardText();
    // Only the first line goes in, as the field has just one: "ab\r\ncd" pastes "ab". Without a
    // line break find_first_of gives npos and substr takes the whole.
    Insert(edit, s, std::string_view(clip).substr(0, clip.find_first_of("\r\n")));
}

bool Key(HWND edit, EditState& s, WPARAM key) {
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    using Move = EditBuffer::Move;
    switch (key) {
        case VK_LEFT: s.buffer.move(Move::Left, shift); break;
        case VK_RIGHT: s.buffer.move(Move::Right, shift); break;
        case VK_HOME: s.buffer.move(Move::Home, shift); break;
        case VK_END: s.buffer.move(Move::End, shift); break;
        case VK_DELETE:
            // The clipboard keys send the field the same messages a program would, so both take
            // one path through EditProc.
            if (shift)
                SendMessage(edit, WM_CUT, 0, 0);
            else if (s.buffer.deleteForward())
                Changed(edit);
            return true;
        case VK_INSERT:
            if (ctrl)
                SendMessage(edit, WM_COPY, 0, 0);
            else if (shift)
                SendMessage(edit, WM_PASTE, 0, 0);
            return true;
        case 'C':
        case 'X':
        case 'V':
            // Without Ctrl this is an ordinary letter, which arrives as WM_CHAR.
            if (!ctrl) return false;
            SendMessage(edit, key == 'C' ? WM_COPY : key == 'X' ? WM_CUT : WM_PASTE, 0, 0);
            return true;
        default: return false;
    }
    Moved(edit);
    return true;
}

void Paint(HWND edit, EditState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(edit, &ps);
    ControlPainter paint(dc);
    RECT client;
    GetClientRect(edit, &client);
    paint.fill({0, 0, client.right, client.bottom}, kField);
    const EditBuffer& b = s.buffer;
    int y = (client.bottom - text::kLineHeight) / 2, x0 = kMargin - s.scroll;
    int total = WidthOf(s, 0, b.text().size());
    constexpr UINT kFormat = DT_LEFT | DT_SINGLELINE | DT_NOPREFIX;
    // The whole text is drawn first and the selected part again over it, both placed from x0, so
    // the characters stay in line.
    paint.text(Shown(s, 0, b.text().size()), {x0, y, x0 + total, y + text::kLineHeight}, kFormat,
               IsWindowEnabled(edit) ? kText : kGrayText);
    bool focused = GetFocus() == edit;
    bool showSelection = focused || (GetWindowLong(edit, GWL_STYLE) & ES_NOHIDESEL);
    if (showSelection && b.hasSelection()) {
        int left = x0 + WidthOf(s, 0, b.selectionStart()), right = x0 + WidthOf(s, 0, b.selectionEnd());
        paint.fill({left, y, right, y + text::kLineHeight}, kSelection);
        paint.text(Shown(s, b.selectionStart(), b.selectionEnd()), {left, y, right, y + text::kLineHeight}, kFormat,
                   kSelectionText);
    }
    // The caret is a column drawn with the rest, so moving it takes a repaint of the field.
    if (focused) {
        int x = x0 + WidthOf(s, 0, b.caret());
        paint.fill({x, y, x + 1, y + text::kLineHeight}, kText);
    }
    // The margins stay clear of text scrolled into them.
    paint.fill({0, 0, kMargin, client.bottom}, kField);
    paint.fill({client.right - kMargin, 0, client.right, client.bottom}, kField);
    EndPaint(edit, &ps);
}

// WM_GETTEXT of a password field: as much as fits, with its zero.
LRESULT CopyText(const std::string& text, WPARAM size, LPSTR buffer) {
    if (!buffer || size == 0) return 0;
    // One byte of `size` is kept for the zero: size 5 and "abcdef" give "abcd" and a return of 4.
    const std::size_t n = std::min<std::size_t>(size - 1, text.size());
    text.copy(buffer, n);
    buffer[n] = '\0';
    return LRESULT(n);
}

// The first 16-bit word of the buffer holds its size; no zero is added.
LRESULT CopyLine(const std::string& text, LPSTR buffer) {
    if (!buffer) return 0;
    WORD size = 0;
    // Copied out bytewise, since the caller's buffer need not be aligned for a WORD.
    std::memcpy(&size, buffer, sizeof size);
    std::size_t n = std::min<std::size_t>(size, text.size());
    text.copy(buffer, n);
    return LRESULT(n);
}

void Focus(HWND edit, EditState& s, bool gained) {
    // Half a character typed before a focus change must not join with a byte typed after it.
    s.pendingLead = 0;
    if (!gained && s.selecting) {
        s.selecting = false;
        ReleaseCapture();
    }
    user::SetTextInputWanted(gained);
    InvalidateRect(edit, nullptr, FALSE);
    NotifyParent(edit, gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

void Mouse(HWND edit, EditState& s, UINT message, LPARAM lParam) {
    // Signed, because during a captured drag the mouse can be left of the field, where x is
    // negative.
    int x = short(LOWORD(DWORD(lParam)));
    if (message == WM_LBUTTONDOWN) {
        if (GetFocus() != edit) SetFocus(edit);
        // SetFocus runs other windows' procedures, which may destroy this field; `s` would then
        // refer to a dropped state.
        if (!Edits().find(edit)) return;
        s.buffer.moveTo(BoundaryAtX(s, x), GetKeyState(VK_SHIFT) < 0);
        s.selecting = true;
        SetCapture(edit);
    } else if (!s.selecting) {
        return;
    } else if (message == WM_MOUSEMOVE) {
        s.buffer.moveTo(BoundaryAtX(s, x), true);
    } else {
        s.selecting = false;
        ReleaseCapture();
    }
    Moved(edit);
}

}  // namespace

LRESULT EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        EditState& s = Edits().make(edit);
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        s.buffer.setText(create->lpszName ? create->lpszName : "");
        if (create->style & ES_PASSWORD) s.mask = kPasswordMask;
        return 0;
    }
    EditState* state = Edits().find(edit);
    if (!state) return DefWindowProc(edit, message, wParam, lParam);
    EditState& s = *state;
    switch (message) {
        case WM_DESTROY: Edits().drop(edit); return 0;
        case WM_PAINT: Paint(edit, s); return 0;
        // Paint fills the whole client area itself, so erasing first would only flicker.
        case WM_ERASEBKGND: return 1;
        case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: Focus(edit, s, message == WM_SETFOCUS); return 0;
        case WM_ENABLE: InvalidateRect(edit, nullptr, FALSE); return 0;
        case WM_CHAR: Type(edit, s, BYTE(wParam)); return 0;
        case WM_KEYDOWN:
            if (Key(edit, s, wParam)) return 0;
            break;
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: Mouse(edit, s, message, lParam); return 0;
        case WM_CANCELMODE:
            // The flag is cleared before the release, and the capture is let go only if a drag
            // here took it.
            if (std::exchange(s.selecting, false)) ReleaseCapture();
            return 0;
        case WM_SETTEXT:
            s.buffer.setText(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
            s.scroll = 0;
            Changed(edit);
            return TRUE;
        case WM_COPY: Copy(s); return 0;
        case WM_CUT:
        case WM_CLEAR:
            if (message == WM_CUT && s.mask) return 0;
            if (message == WM_CUT) Copy(s);
            // Without the hasSelection test, deleteBackward would take the character before the
            // caret.
            if (s.buffer.hasSelection() && s.buffer.deleteBackward()) Changed(edit);
            return 0;
        case WM_PASTE: Paste(edit, s); return 0;
        case EM_GETSEL: return LRESULT(MAKELONG(WORD(s.buffer.selectionStart()), WORD(s.buffer.selectionEnd())));
        case EM_SETSEL: {
            // An end beyond the text is clamped by select, so 0 and 0xFFFF select a text of 10
            // bytes from 0 to 10.
            WORD start = LOWORD(DWORD(lParam)), end = HIWORD(DWORD(lParam));
            // A start of -1 takes the selection away and leaves the caret.
            if (start == 0xFFFF)
                s.buffer.moveTo(s.buffer.caret(), false);
            else
                s.buffer.select(start, end);
            Moved(edit);
            return TRUE;
        }
        case EM_REPLACESEL: Insert(edit, s, lParam ? reinterpret_cast<LPCSTR>(lParam) : ""); return 0;
        case EM_LIMITTEXT: s.buffer.setLimit(wParam); return 0;
        case EM_GETLINE: return CopyLine(s.buffer.text(), reinterpret_cast<LPSTR>(lParam));
        case WM_GETTEXT:
            // An unmasked field leaves the answer to DefWindowProc, which has the text MirrorText
            // keeps there.
            if (!s.mask) break;
            return CopyText(s.buffer.text(), wParam, reinterpret_cast<LPSTR>(lParam));
        case WM_GETTEXTLENGTH:
            if (!s.mask) break;
            return LRESULT(s.buffer.text().size());
        case EM_SETPASSWORDCHAR:
            // A zero ends the password style. The window's text is then filled or emptied to
            // match, and the scroll is worked out again because double-byte characters change
            // width.
            s.mask = char(wParam);
            MirrorText(edit, s);
            Moved(edit);
            return 0;
        default: break;
    }
    return DefWindowProc(edit, message, wParam, lParam);
}

}  // namespace plat::dialogs
