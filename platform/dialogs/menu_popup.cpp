// The system menu on the screen: a pop-up under the system-menu box, run by
// a loop of its own. The window keeps the mouse capture while it is open, so
// the pop-up (disabled, like the combo box's list) never takes the activation.
#include <algorithm>
#include <utility>

#include "platform/dialogs/control_classes.h"
#include "platform/dialogs/control_paint.h"
#include "platform/dialogs/control_store.h"
#include "platform/dialogs/system_menu.h"
#include "platform/text/font.h"

namespace plat::dialogs {

namespace {

constexpr int kItemHeight = text::kLineHeight + 4;
constexpr int kSeparatorHeight = 8;
constexpr int kTextLeft = 16;
constexpr int kKeyGap = 24;
// In milliseconds, the unit of message times.
constexpr DWORD kDoubleClickTime = 500;

struct OpenMenu {
    std::vector<MenuItem> items;
    // Index of the highlighted item, -1 for none. It can rest on a greyed item, but not on a
    // separator.
    int hot = -1;
};

ControlStore<OpenMenu>& Menus() {
    static ControlStore<OpenMenu> menus;
    return menus;
}

// A label holds its text and, after a tab, the name of its key. Without a tab, find gives npos and
// the whole label is taken. The view points into the item, which must outlive it.
std::string_view LabelOf(const MenuItem& item) { return std::string_view(item.label).substr(0, item.label.find('\t')); }

std::string_view KeyOf(const MenuItem& item) {
    std::size_t tab = item.label.find('\t');
    return tab == std::string::npos ? std::string_view() : std::string_view(item.label).substr(tab + 1);
}

// An id of 0 marks a separator, here and in all the tests of id below.
int HeightOf(const MenuItem& item) { return item.id ? kItemHeight : kSeparatorHeight; }

// The items are stacked from the top of the client area, so an item's place is the sum of the
// heights above it. Painting and hit testing both use this, which keeps them in step.
PixelRect ItemRect(HWND popup, const OpenMenu& menu, int index) {
    RECT client;
    GetClientRect(popup, &client);
    int top = 0;
    for (int i = 0; i < index; ++i) top += HeightOf(menu.items[std::size_t(i)]);
    return {0, top, client.right, top + HeightOf(menu.items[std::size_t(index)])};
}

bool Allowed(const MenuItem& item) { return item.id && !(item.state & (MF_GRAYED | MF_DISABLED)); }

// The item at a point on the screen, -1 for none (a separator included).
int ItemAt(HWND popup, const OpenMenu& menu, POINT screen) {
    ScreenToClient(popup, &screen);
    for (int i = 0; i < int(menu.items.size()); ++i) {
        PixelRect r = ItemRect(popup, menu, i);
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom)
            return menu.items[std::size_t(i)].id ? i : -1;
    }
    return -1;
}

bool InPopup(HWND popup, POINT screen) {
    RECT r;
    GetWindowRect(popup, &r);
    return screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom;
}

void SetHot(HWND popup, OpenMenu& menu, int hot) {
    if (menu.hot == hot) return;
    menu.hot = hot;
    InvalidateRect(popup, nullptr, FALSE);
}

// The next item (not a separator) up or down from the hot one, wrapping.
int Step(const OpenMenu& menu, bool up) {
    // With nothing hot, the walk starts one step outside the end it is to enter: down from the
    // last item to reach the first, up from the first to reach the last.
    int n = int(menu.items.size()), at = menu.hot >= 0 ? menu.hot : up ? 0 : n - 1;
    for (int step = 1; step <= n; ++step) {
        // The remainder of a negative number is negative in C++, hence the second round: going up
        // from 0 among 5 items gives -1, then 4. Greyed items are visited like the others.
        int i = ((at + (up ? -step : step)) % n + n) % n;
        if (menu.items[std::size_t(i)].id) return i;
    }
    return menu.hot;
}

HWND MakePopup(HWND window, std::vector<MenuItem> items, bool fromKeyboard) {
    // The 2 here and the 2 added to the width make room for the one-pixel border on both sides.
    int width = 0, height = 2;
    for (const MenuItem& item : items) {
        int keyWidth = KeyOf(item).empty() ? 0 : kKeyGap + TextWidth(KeyOf(item), false);
        width = std::max(width, kTextLeft + TextWidth(LabelOf(item), true) + keyWidth + kTextLeft);
        height += HeightOf(item);
    }
    width += 2;
    RECT frame;
    GetWindowRect(window, &frame);
    POINT under{0, 0};
    ClientToScreen(window, &under);  // the client area begins just under the caption
    // Pushed back when it would stick out: a frame at 600 and a pop-up 120 wide on a 640 screen
    // give 520. The inner max keeps the upper bound from dropping below 0, which std::clamp does
    // not allow.
    int x = std::clamp<int>(frame.left, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
    int y = std::clamp<int>(under.y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
    // The window owns the pop-up, so it stays above the window and is destroyed with it.
    HWND popup = CreateWindowEx(0, kMenuClass, "", WS_POPUP | WS_BORDER | WS_DISABLED, x, y, width, height, window,
                                HMENU(), HINSTANCE(), nullptr);
    if (!popup) return HWND();
    OpenMenu& menu = Menus().make(popup);
    menu.items = std::move(items);
    // From the keyboard the first item is hot at once; with the mouse nothing is until the pointer
    // reaches an item.
    if (fromKeyboard) menu.hot = Step(menu, false);
    // Shown without being activated, so the window keeps its active caption.
    ShowWindow(popup, SW_SHOWNA);
    return popup;
}

POINT ScreenPointOf(const MSG& msg) {
    // Signed, since points left of or above the origin are negative.
    POINT p{short(LOWORD(DWORD(msg.lParam))), short(HIWORD(DWORD(msg.lParam)))};
    // Non-client messages have lower numbers than WM_MOUSEMOVE and carry screen coordinates
    // already.
    if (msg.message >= WM_MOUSEMOVE) ClientToScreen(msg.hwnd, &p);  // a client message: the window's coordinates
    return p;
}

// Non-client mouse messages lie as far from WM_NCMOUSEMOVE as their client
// counterparts from WM_MOUSEMOVE: the client message either way.
constexpr UINT kNonClientOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;
// Ten messages: the move, then press, release and double click for each of three buttons.
constexpr UINT kMouseMessages = WM_MBUTTONDBLCLK - WM_MOUSEMOVE + 1;

// WM_NCLBUTTONDOWN, one past WM_NCMOUSEMOVE, becomes WM_LBUTTONDOWN, one past WM_MOUSEMOVE.
// WM_NULL stands for anything that is no mouse message.
UINT ClientMouseMessage(UINT m) {
    if (m >= WM_NCMOUSEMOVE && m < WM_NCMOUSEMOVE + kMouseMessages) return m + kNonClientOffset;
    return m >= WM_MOUSEMOVE && m < WM_MOUSEMOVE + kMouseMessages ? m : WM_NULL;
}

// Takes in key releases and characters too, so the menu loop swallows them instead of dispatching
// them to the window with the focus.
bool IsKeyMessage(UINT m) { return m >= WM_KEYDOWN && m <= WM_SYSCHAR; }

// What the menu loop does with one message: 0 when the menu stays open,
// else the command chosen (or kClosed).
constexpr UINT kStayOpen = 0, kClosed = 1;

UINT OnKey(OpenMenu& menu, HWND popup, const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return kStayOpen;
    switch (msg.wParam) {
        case VK_UP:
        case VK_DOWN: SetHot(popup, menu, Step(menu, msg.wParam == VK_UP)); return kStayOpen;
        case VK_RETURN:
            // Enter with nothing hot, or on a greyed item, closes the menu without a command; a
            // click on a greyed item leaves it open.
            return menu.hot >= 0 && Allowed(menu.items[std::size_t(menu.hot)]) ? menu.items[std::size_t(menu.hot)].id
                                                                               : kClosed;
        case VK_ESCAPE:
        case VK_MENU: return kClosed;
        default:
            // A letter's virtual-key code is its capital in ASCII, so it can be compared with the
            // mnemonic. The first item with that mnemonic decides, and a greyed one leaves the
            // menu open.
            for (const MenuItem& item : menu.items)
                if (item.id && text::MnemonicOf(std::string(LabelOf(item)).c_str()) == msg.wParam)
                    return Allowed(item) ? item.id : kStayOpen;
            return kStayOpen;
    }
}

UINT OnMouse(OpenMenu& menu, HWND popup, HWND window, const MSG& msg, DWORD openedAt) {
    POINT screen = ScreenPointOf(msg);
    int item = ItemAt(popup, menu, screen);
    switch (UINT m = ClientMouseMessage(msg.message)) {
        case WM_MOUSEMOVE:
            // Outside the pop-up the highlight stays where it was; over a separator the item is -1
            // and the highlight goes out.
            if (InPopup(popup, screen)) SetHot(popup, menu, item);
            return kStayOpen;
        case WM_LBUTTONUP:
            if (item < 0) return kStayOpen;  // the release of the press that opened it
            return Allowed(menu.items[std::size_t(item)]) ? menu.items[std::size_t(item)].id : kStayOpen;
        default: {
            // Releases of the other buttons are ignored; only a press can close the menu from
            // outside.
            bool press = m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDOWN || m == WM_RBUTTONDBLCLK ||
                         m == WM_MBUTTONDOWN || m == WM_MBUTTONDBLCLK;
            if (!press) return kStayOpen;
            if (InPopup(popup, screen)) {
                SetHot(popup, menu, item);
                return kStayOpen;
            }
            // A second press on the box, soon after the one that opened the menu, closes the window.
            bool onBox = SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(WORD(screen.x), WORD(screen.y))) == HTSYSMENU;
            // Opened at 1000, a press on the box at 1400 closes the window, one at 1600 just the
            // menu. The unsigned difference holds even when the clock wraps round in between.
            return onBox && m == WM_LBUTTONDOWN && msg.time - openedAt <= kDoubleClickTime ? UINT(SC_CLOSE) : kClosed;
        }
    }
}

}  // namespace

void TrackSystemMenu(HWND window, bool fromKeyboard) {
    std::vector<MenuItem> items = SystemMenuItems(window);
    if (items.empty()) return;
    // Taken before the loop fetches anything, while the current message is still the one that
    // opened the menu.
    DWORD openedAt = GetMessageTime();
    HWND popup = MakePopup(window, std::move(items), fromKeyboard);
    if (!popup) return;
    SetCapture(window);
    UINT outcome = kStayOpen;
    while (outcome == kStayOpen) {
        // Looked up on each round, because a dispatched message may have destroyed the pop-up and
        // its entry with it.
        OpenMenu* menu = Menus().find(popup);
        // Leaving here keeps the outcome at kStayOpen, so no command is sent.
        if (!menu || !IsWindow(window) || GetCapture() != window) break;
        MSG msg;
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            // The quit message is posted again, so that the program's own loop sees it and ends as
            // well.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        // A message filter hook may claim the message; the menu then does not see it.
        if (CallMsgFilter(&msg, MSGF_MENU)) continue;
        if (IsKeyMessage(msg.message))
            outcome = OnKey(*menu, popup, msg);
        else if (ClientMouseMessage(msg.message) != WM_NULL)
            outcome = OnMouse(*menu, popup, window, msg, openedAt);
        else {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    if (GetCapture() == window) ReleaseCapture();
    // The pop-up goes before the command is sent, as the command may destroy the window or run a
    // loop of its own.
    DestroyWindow(popup);
    // Both 0 and kClosed are excluded, so a command's id must be greater than 1. The window is
    // checked again because messages handled in the loop may have destroyed it.
    if (outcome > kClosed && IsWindow(window)) SendMessage(window, WM_SYSCOMMAND, outcome, 0);
}

LRESULT MenuPopupProc(HWND popup, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY: Menus().drop(popup); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(popup, &ps);
            ControlPainter paint(dc);
            // Without an entry nothing is drawn, but BeginPaint and EndPaint still validate the
            // area, or WM_PAINT would keep coming.
            if (const OpenMenu* menu = Menus().find(popup)) {
                for (int i = 0; i < int(menu->items.size()); ++i) {
                    const MenuItem& item = menu->items[std::size_t(i)];
                    PixelRect r = ItemRect(popup, *menu, i);
                    bool hot = i == menu->hot;
                    paint.fill(r, hot ? kSelection : kField);
                    if (!item.id) {
                        // A line one pixel high at half height: 4 pixels below the top of an
                        // 8-pixel separator.
                        paint.fill({r.left, r.top + r.height() / 2, r.right, r.top + r.height() / 2 + 1}, kOutline);
                        continue;
                    }
                    // Grey comes first, so a greyed item stays grey under the highlight.
                    std::uint32_t colour = (item.state & MF_GRAYED) ? kGrayText : hot ? kSelectionText : kText;
                    PixelRect line{r.left + kTextLeft, r.top, r.right - kTextLeft, r.bottom};
                    paint.text(LabelOf(item), line, DT_LEFT | DT_VCENTER | DT_SINGLELINE, colour);
                    paint.text(KeyOf(item), line, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, colour);
                }
            }
            EndPaint(popup, &ps);
            return 0;
        }
        default: return DefWindowProc(popup, message, wParam, lParam);
    }
}

}  // namespace plat::dialogs
