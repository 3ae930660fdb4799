// Drop-down list combo boxes: a field that shows the chosen item and a list
// that drops below it. While the list is open the combo box holds the mouse
// capture and follows the pointer over the list itself, so the list, a
// disabled pop-up window, never takes the activation.
#include <algorithm>
#include <utility>

#include "platform/dialogs/combo_items.h"
#include "platform/dialogs/control_classes.h"
#include "platform/dialogs/control_messages.h"
#include "platform/dialogs/control_store.h"
#include "platform/dialogs/scroll_bar.h"
#include "platform/text/font.h"
#include "platform/user/window_table.h"
#include "platform/user/window_text.h"

namespace plat::dialogs {

namespace {

constexpr int kRow = text::kLineHeight;
constexpr int kClosedHeight = kRow + 8;
constexpr int kButtonWidth = 17;
constexpr int kScrollWidth = 16;

// One for each combo box, made in WM_CREATE and dropped in WM_DESTROY. `selection` is the chosen
// item, while `hot` is only the highlighted row of the open list; -1 means none in either.
struct ComboState {
    ComboItems items;
    int selection = -1;
    int listHeight = 0;  // room for the dropped list: what the box was made with, less the field
    HWND list;           // the dropped list while it is open
    int first = 0;       // the list's first row shown
    int hot = -1;        // the row the pointer or the arrows are on
    int thumbGrab = -1;  // where the thumb was taken, while it is dragged
};

ControlStore<ComboState>& Combos() {
    static ControlStore<ComboState> combos;
    return combos;
}

// Rows that fit, less two pixels for the border, but no more than there are items: room for five
// and three items gives 3. At least 1, so an empty list still drops with a blank row.
int VisibleRows(const ComboState& s) { return std::max(1, std::min(s.items.count(), (s.listHeight - 2) / kRow)); }
bool Scrolls(const ComboState& s) { return s.items.count() > VisibleRows(s); }

// The scroll bar along the list's right edge, in the list's client coordinates. It is built afresh
// at each use, so it cannot fall behind the items or `first`.
VerticalScroll ScrollOf(HWND list, const ComboState& s) {
    RECT r;
    GetClientRect(list, &r);
    return {{r.right - kScrollWidth, 0, r.right, r.bottom}, s.items.count(), VisibleRows(s), s.first};
}

// Where the rows end: at the scroll bar if there is one. Hit testing and painting both use it, so
// they agree.
int RowsRight(HWND list, const ComboState& s) {
    RECT r;
    GetClientRect(list, &r);
    return Scrolls(s) ? r.right - kScrollWidth : r.right;
}

// Scrolls as little as possible to bring the row in. With five rows showing from 0, row 7 makes
// `first` 7 - 5 + 1 = 3, so rows 3 to 7 show. No row (-1) leaves the list where it is.
void ShowRow(ComboState& s, int row) {
    if (row < 0) return;
    if (row < s.first) s.first = row;
    if (row >= s.first + VisibleRows(s)) s.first = row - VisibleRows(s) + 1;
}

// After any change of the items or the selection. The window's text is the
// chosen item's, so that WM_GETTEXT answers as for any window.
void Repaint(HWND combo, const ComboState& s) {
    if (user::Window* w = user::Find(combo))
        user::SetText(*w, s.items.at(s.selection) ? s.items.at(s.selection)->c_str() : "");
    InvalidateRect(combo, nullptr, FALSE);
    if (s.list) InvalidateRect(s.list, nullptr, FALSE);
}

// The way a user's choice is made. An index without an item or the present selection does nothing,
// so callers may pass -1 and the parent hears only of real changes. CB_SETCURSEL goes another way
// and does not notify.
void Select(HWND combo, int index) {
    ComboState* s = Combos().find(combo);
    if (!s || !s->items.at(index) || index == s->selection) return;
    s->selection = s->hot = index;
    ShowRow(*s, index);
    Repaint(combo, *s);
    // Last, since the parent may change or destroy the box while it handles this.
    NotifyParent(combo, CBN_SELCHANGE);
}

void Open(HWND combo) {
    ComboState* s = Combos().find(combo);
    if (!s || s->list || !IsWindowEnabled(combo)) return;
    // Sent before the list is measured, so that a parent may fill it now. The state is then looked
    // up again, because the handler may have destroyed the box or opened the list itself.
    NotifyParent(combo, CBN_DROPDOWN);
    if (!(s = Combos().find(combo)) || s->list) return;
    RECT r;
    GetWindowRect(combo, &r);
    int height = VisibleRows(*s) * kRow + 2, top = r.bottom;
    // Drops upward only if the list would pass the bottom of the screen and fits above. On a
    // screen 480 high, a box from 430 to 450 with a list of 80 would reach 530, so the list goes
    // to 430 - 80 = 350.
    if (top + height > GetSystemMetrics(SM_CYSCREEN) && r.top - height >= 0) top = r.top - height;
    HWND list =
        CreateWindowEx(0, kComboListClass, "", WS_POPUP | WS_BORDER | WS_DISABLED, r.left, top, r.right - r.left,
                       height, combo, HMENU(), HINSTANCE(GetWindowWord(combo, GWW_HINSTANCE)), nullptr);
    if (!list) return;
    // The list keeps its combo box in window word 0 and ComboListProc finds the items through it,
    // so this has to be set before the list is shown.
    SetWindowWord(list, 0, combo.value);
    s->list = list;
    s->hot = s->selection;
    ShowRow(*s, s->selection);
    // Shows the list without activating it; the focus stays with the combo box.
    ShowWindow(list, SW_SHOWNA);
    SetCapture(combo);
    InvalidateRect(combo, nullptr, FALSE);
}

// Does nothing when no list is open, so callers need not ask first.
void Close(HWND combo) {
    ComboState* s = Combos().find(combo);
    if (!s || !s->list) return;
    // The handle leaves the state before the capture and the window go: if either step leads back
    // to Close, it returns at once and the list is not destroyed twice.
    HWND list = std::exchange(s->list, HWND());
    s->thumbGrab = -1;
    // Another window may have taken the capture meanwhile; then it is not ours to release.
    if (GetCapture() == combo) ReleaseCapture();
    DestroyWindow(list);
    InvalidateRect(combo, nullptr, FALSE);
    NotifyParent(combo, CBN_CLOSEUP);
}

// A point in the combo box's client coordinates (where the capture puts
// it), in the list's.
POINT InList(HWND combo, HWND list, LPARAM lParam) {
    // Signed, because points left of or above the combo box are negative, as they are over a list
    // that opened upward.
    POINT p{short(LOWORD(DWORD(lParam))), short(HIWORD(DWORD(lParam)))};
    ClientToScreen(combo, &p);
    ScreenToClient(list, &p);
    return p;
}

// Whether the point is on the rows, the scroll bar not included.
bool OnRows(HWND list, const ComboState& s, POINT p) {
    RECT r;
    GetClientRect(list, &r);
    return p.x >= 0 && p.x < RowsRight(list, s) && p.y >= 0 && p.y < r.bottom;
}

// Needs a `y` of 0 or more. With `first` at 3, a point in the third row shown gives 3 + 2 = 5.
// Blank space below the last item counts as that item, and an empty list gives -1, which Select
// ignores.
int RowAt(const ComboState& s, int y) { return std::min(s.first + y / kRow, s.items.count() - 1); }

void Press(HWND combo, ComboState& s, LPARAM lParam) {
    if (!s.list) {
        SetFocus(combo);
        // Opens only if the focus really came here, since losing it is what closes the list.
        if (GetFocus() == combo) Open(combo);
        return;
    }
    POINT p = InList(combo, s.list, lParam);
    // The scroll bar is tried before the rows. On the thumb, the distance from its top is kept so
    // that it does not jump to the pointer; the other parts scroll at once.
    if (Scrolls(s)) {
        VerticalScroll bar = ScrollOf(s.list, s);
        ScrollPart part = ScrollPartAt(bar, p.x, p.y);
        if (part == ScrollPart::Thumb)
            s.thumbGrab = p.y - ScrollThumb(bar).top;
        else if (part != ScrollPart::None)
            s.first = ScrolledBy(bar, part);
        if (part != ScrollPart::None) {
            InvalidateRect(s.list, nullptr, FALSE);
            return;
        }
    }
    if (OnRows(s.list, s, p)) {
        s.hot = RowAt(s, p.y);  // chosen when the button comes up
        InvalidateRect(s.list, nullptr, FALSE);
        return;
    }
    Close(combo);  // a press anywhere else, the field included, closes the list
}

// Runs on every mouse move while the list is open, button down or not. A held thumb scrolls;
// otherwise the highlight follows the pointer and stays on its last row when the pointer leaves
// the rows.
void Drag(ComboState& s, HWND combo, LPARAM lParam) {
    if (!s.list) return;
    POINT p = InList(combo, s.list, lParam);
    // Kept to repaint only when the row or the scroll position has changed.
    int before = s.thumbGrab >= 0 ? s.first : s.hot;
    if (s.thumbGrab >= 0)
        s.first = FirstForThumb(ScrollOf(s.list, s), p.y - s.thumbGrab);
    else if (OnRows(s.list, s, p))
        s.hot = RowAt(s, p.y);
    if ((s.thumbGrab >= 0 ? s.first : s.hot) != before) InvalidateRect(s.list, nullptr, FALSE);
}

void Release(ComboState& s, HWND combo, LPARAM lParam) {
    if (!s.list) return;
    // Letting go of the thumb ends the drag and chooses nothing, wherever the pointer is.
    if (s.thumbGrab >= 0) {
        s.thumbGrab = -1;
        return;
    }
    POINT p = InList(combo, s.list, lParam);
    if (!OnRows(s.list, s, p)) return;  // the release of the press that opened the list
    // The parent gets CBN_SELCHANGE before CBN_CLOSEUP. Releasing on the row already chosen just
    // closes the list.
    Select(combo, RowAt(s, p.y));
    Close(combo);
}

// The keys move the selection itself, list open or not. With nothing chosen `at` is -1, and both
// Up and Down go to item 0. In an empty box Select refuses whatever index comes out.
void Key(HWND combo, ComboState& s, WPARAM key) {
    int last = s.items.count() - 1, page = VisibleRows(s) - 1, at = s.selection;
    switch (key) {
        case VK_F4: s.list ? Close(combo) : Open(combo); return;
        case VK_UP:
        case VK_LEFT: Select(combo, std::max(at - 1, 0)); return;
        case VK_DOWN:
        case VK_RIGHT: Select(combo, std::min(at + 1, last)); return;
        // A page is one row less than is shown, so one row stays in view: with five rows, from
        // item 6 to 2. At least one row is moved, or a list one row high would not page at all.
        case VK_PRIOR: Select(combo, std::max(at - std::max(page, 1), 0)); return;
        case VK_NEXT: Select(combo, std::min(at + std::max(page, 1), last)); return;
        case VK_HOME: Select(combo, 0); return;
        case VK_END: Select(combo, last); return;
        case VK_RETURN:
        case VK_ESCAPE: Close(combo); return;
        case VK_TAB:
            // Tab closes the list and goes on to the next control.
            Close(combo);
            // With a zero lParam, wParam gives the direction: 1 goes to the previous control, for
            // Shift+Tab.
            SendMessage(GetParent(combo), WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
            return;
        default: return;
    }
}

void PaintField(HWND combo, const ComboState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(combo, &ps);
    ControlPainter paint(dc);
    RECT client;
    GetClientRect(combo, &client);
    bool enabled = IsWindowEnabled(combo), focused = GetFocus() == combo;
    // Reaches one pixel into the button, so that their outlines share a column instead of making a
    // double line.
    PixelRect field{0, 0, client.right - kButtonWidth + 1, client.bottom};
    paint.fill(field, kField);
    paint.ring(field, kOutline);
    PixelRect inside = Inflate(field, -2, -2);
    if (focused) paint.fill(inside, kSelection);
    if (const std::string* text = s.items.at(s.selection)) {
        std::uint32_t colour = !enabled ? kGrayText : focused ? kSelectionText : kText;
        paint.text(*text, {inside.left + 1, inside.top, inside.right, inside.bottom},
                   DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, colour);
    }
    PixelRect button{client.right - kButtonWidth, 0, client.right, client.bottom};
    paint.fill(button, kFace);
    paint.ring(button, kOutline);
    if (s.list)
        paint.bevel(Inflate(button, -1, -1), kShadow, kFace);
    else
        paint.bevel(Inflate(button, -1, -1), kHighlight, kShadow, 2);
    // The classic drop-down mark: an arrow over a bar.
    int shift = s.list ? 1 : 0, mid = button.top + button.height() / 2 + shift;
    std::uint32_t mark = enabled ? kText : kGrayText;
    // While the list is open the mark moves one pixel right and down, like a pressed button's
    // label.
    PixelRect arrowBox{button.left + shift, mid - 5, button.right + shift, mid + 1};
    paint.arrow(arrowBox, true, mark);
    int cx = arrowBox.left + arrowBox.width() / 2;
    paint.fill({cx - 4, mid + 2, cx + 3, mid + 3}, mark);
    EndPaint(combo, &ps);
}

// Returns the length without the terminating zero, so the buffer needs one byte more. A null
// buffer only asks for the length, which is how CB_GETLBTEXTLEN is answered.
LRESULT CopyItem(const ComboState& s, int index, LPSTR buffer) {
    const std::string* text = s.items.at(index);
    if (!text) return CB_ERR;
    if (buffer) {
        text->copy(buffer, text->size());
        buffer[text->size()] = '\0';
    }
    return LRESULT(text->size());
}

LRESULT ItemMessage(HWND combo, ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    // Called only for the messages whose lParam is a string; reading it for the others would
    // follow a number as a pointer.
    auto text = [&] { return std::string(lParam ? reinterpret_cast<LPCSTR>(lParam) : ""); };
    // Taken as a signed 16-bit number, so 0xFFFF means -1.
    int index = short(wParam);
    switch (message) {
        case CB_ADDSTRING:
        case CB_INSERTSTRING: {
            int at = message == CB_ADDSTRING ? s.items.add(text()) : s.items.insert(index, text());
            if (at < 0) return CB_ERR;
            // Keeps the same item chosen when one goes in at or before it: selection 2 with an
            // insertion at 1 becomes 3. No selection, -1, stays, as `at` is not negative here.
            if (s.selection >= at) ++s.selection;
            Repaint(combo, s);
            return at;
        }
        case CB_DELETESTRING:
            if (!s.items.remove(index)) return CB_ERR;
            // Deleting the chosen item leaves none chosen; deleting one before it moves the index
            // down with its item.
            if (s.selection == index)
                s.selection = -1;
            else if (s.selection > index)
                --s.selection;
            Repaint(combo, s);
            return s.items.count();
        case CB_RESETCONTENT:
            s.items.clear();
            s.selection = s.hot = -1;
            s.first = 0;
            Repaint(combo, s);
            return 0;
        case CB_GETCOUNT: return s.items.count();
        case CB_GETCURSEL: return s.selection >= 0 ? s.selection : CB_ERR;
        case CB_SETCURSEL:
            // An index without an item clears the selection and answers CB_ERR. The parent is not
            // notified, as it is a program and not the user that chose.
            s.selection = s.hot = s.items.at(index) ? index : -1;
            ShowRow(s, s.selection);
            Repaint(combo, s);
            return s.selection >= 0 ? s.selection : CB_ERR;
        case CB_GETLBTEXT: return CopyItem(s, index, reinterpret_cast<LPSTR>(lParam));
        case CB_GETLBTEXTLEN: return CopyItem(s, index, nullptr);
        case CB_FINDSTRING:
        case CB_SELECTSTRING: {
            int found = s.items.findPrefix(index, text());
            if (found < 0) return CB_ERR;
            if (message == CB_SELECTSTRING) ItemMessage(combo, s, CB_SETCURSEL, WPARAM(found), 0);
            return found;
        }
        default: return CB_ERR;
    }
}

}  // namespace

LRESULT ComboBoxProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        ComboState& s = Combos().make(combo);
        s.items = ComboItems((create->style & CBS_SORT) != 0);
        // The height asked for covers the field and the dropped list. The box shrinks to the
        // field, and the rest is kept as room for the list, with at least one row and its border.
        s.listHeight = std::max(create->cy - kClosedHeight, kRow + 2);
        MoveWindow(combo, create->x, create->y, create->cx, kClosedHeight, FALSE);
        Repaint(combo, s);
        return 0;
    }
    // Messages before WM_CREATE or after WM_DESTROY find no state and get the default handling.
    ComboState* state = Combos().find(combo);
    if (!state) return DefWindowProc(combo, message, wParam, lParam);
    ComboState& s = *state;
    if (message >= CB_GETEDITSEL && message <= CB_SHOWDROPDOWN) {
        if (message != CB_SHOWDROPDOWN) return ItemMessage(combo, s, message, wParam, lParam);
        wParam ? Open(combo) : Close(combo);
        return TRUE;
    }
    switch (message) {
        case WM_DESTROY:
            if (s.list) DestroyWindow(s.list);
            Combos().drop(combo);
            return 0;
        case WM_PAINT: PaintField(combo, s); return 0;
        case WM_ERASEBKGND: return 1;
        // While the list is open it asks for all keys; otherwise the dialog would take Enter,
        // Escape and Tab before Key could close the list.
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (s.list ? DLGC_WANTALLKEYS : 0);
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            if (message == WM_KILLFOCUS) Close(combo);
            InvalidateRect(combo, nullptr, FALSE);
            NotifyParent(combo, message == WM_SETFOCUS ? CBN_SETFOCUS : CBN_KILLFOCUS);
            return 0;
        case WM_ENABLE:
            if (!wParam) Close(combo);
            InvalidateRect(combo, nullptr, FALSE);
            return 0;
        case WM_CANCELMODE: Close(combo); return 0;
        case WM_LBUTTONDOWN: Press(combo, s, lParam); return 0;
        case WM_MOUSEMOVE: Drag(s, combo, lParam); return 0;
        case WM_LBUTTONUP: Release(s, combo, lParam); return 0;
        case WM_KEYDOWN: Key(combo, s, wParam); return 0;
        case WM_SYSKEYDOWN:
            // Alt with Up or Down opens or closes the list; other Alt keys go on to DefWindowProc.
            if (wParam != VK_DOWN && wParam != VK_UP) break;
            s.list ? Close(combo) : Open(combo);
            return 0;
        case WM_CHAR: {
            const char typed = char(wParam);
            // Compared as a byte, since CP932 characters from 0x80 up would be negative as a
            // signed char. If no item starts with the character, the selection stays.
            if (BYTE(typed) > ' ') Select(combo, s.items.findPrefix(s.selection, {&typed, 1}));
            return 0;
        }
        case CB_GETDROPPEDSTATE: return s.list ? TRUE : FALSE;
        default: break;
    }
    return DefWindowProc(combo, message, wParam, lParam);
}

LRESULT ComboListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) return 1;
    if (message != WM_PAINT) return DefWindowProc(list, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(list, &ps);
    ControlPainter paint(dc);
    RECT client;
    GetClientRect(list, &client);
    paint.fill({0, 0, client.right, client.bottom}, kField);
    // The list owns no data: it draws from its combo box's state, and just the empty field if that
    // is gone.
    if (const ComboState* s = Combos().find(HWND(GetWindowWord(list, 0)))) {
        int right = RowsRight(list, *s);
        // Stops at the last item too, so a list with fewer items than rows leaves the rest blank.
        for (int row = s->first; row < s->first + VisibleRows(*s) && s->items.at(row); ++row) {
            PixelRect r{0, (row - s->first) * kRow, right, (row - s->first + 1) * kRow};
            if (row == s->hot) paint.fill(r, kSelection);
            paint.text(*s->items.at(row), {r.left + 2, r.top, r.right, r.bottom}, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX,
                       row == s->hot ? kSelectionText : kText);
        }
        if (Scrolls(*s)) {
            VerticalScroll bar = ScrollOf(list, *s);
            PaintScroll(paint, bar);
        }
    }
    EndPaint(list, &ps);
    return 0;
}

}  // namespace plat::dialogs
