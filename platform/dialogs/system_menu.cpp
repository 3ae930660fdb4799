/*
 * Holds editable system menu copies for windows that asked for one through GetSystemMenu, and
 * builds the items from the window's style for the others. EnableMenuItem changes the state in
 * such a copy; SystemMenuItems prefers the copy, so the change reaches SystemCommandAllowed and
 * through it HandleSystemCommand. The copies live in one handle table with a map from window to
 * handle, and the two are filled and cleared together.
 */
#include "platform/dialogs/system_menu.h"

#include <algorithm>
#include <map>

#include "platform/kernel/handle_table.h"
#include "platform/user/metrics.h"
#include "platform/user/window_drag.h"
#include "platform/user/window_lifetime.h"
#include "platform/user/window_table.h"
#include "platform/user/window_tree.h"

namespace plat::dialogs {

namespace {

struct Menu {
    HWND window;
    std::vector<MenuItem> items;
};

struct Menus {
    // Registered once, when All() first builds the object. Without it a later window with the same
    // handle value could inherit a stale copy.
    Menus() { user::OnWindowReleased(ForgetSystemMenuOf); }  // a window's copy goes with it
    HandleTable<Menu> table{ObjectKind::Menu};
    std::map<WORD, HMENU> byWindow;  // a window's own copy
};

Menus& All() {
    static Menus menus;
    return menus;
}

std::vector<MenuItem> StandardItems(HWND window) {
    DWORD style = DWORD(GetWindowLong(window, GWL_STYLE));
    std::vector<MenuItem> items;
    if (!(style & WS_SYSMENU)) return items;
    // WS_CAPTION is made of two bits, so both must be set; a window with just WS_BORDER gets no
    // Move item.
    if ((style & WS_CAPTION) == WS_CAPTION) items.push_back({SC_MOVE, "移動(&M)"});
    items.push_back({SC_CLOSE, "閉じる(&C)\tAlt+F4"});
    return items;
}

Menu* CopyOf(HWND window) {
    auto it = All().byWindow.find(window.value);
    return it == All().byWindow.end() ? nullptr : All().table.get(it->second.value);
}

// Activates another window that is shown and usable, passing over `from` and the windows it owns.
// Previous takes the first candidate in ZOrder's order and next the last; with no candidate the
// activation stays put.
void SwitchWindow(HWND from, bool previous) {
    std::vector<HWND> candidates;
    for (HWND w : user::ZOrder()) {
        user::Window* record = user::Find(w);
        if (w != from && record && user::IsShown(*record) && user::IsUsable(*record) && !user::IsOwnedBy(w, from))
            candidates.push_back(w);
    }
    if (!candidates.empty()) SetActiveWindow(previous ? candidates.front() : candidates.back());
}

// Move from the menu or its key: the cursor goes to the caption and the
// window follows the mouse until the button is clicked.
void StartMoving(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    DWORD style = DWORD(GetWindowLong(window, GWL_STYLE)), exStyle = DWORD(GetWindowLong(window, GWL_EXSTYLE));
    // The middle of the caption: halfway between the window's sides, and half a caption height
    // below the top frame.
    SetCursorPos((r.left + r.right) / 2, r.top + user::FrameWidth(style, exStyle) + user::kCaptionHeight / 2);
    user::StartDrag(window);
}

}  // namespace

std::vector<MenuItem> SystemMenuItems(HWND window) {
    Menu* copy = CopyOf(window);
    return copy ? copy->items : StandardItems(window);
}

bool SystemCommandAllowed(HWND window, WPARAM command) {
    // The low four bits of a system command are used by Windows itself, so they are masked off:
    // 0xF012 matches SC_MOVE, 0xF010. A command that the menu doesn't list is allowed.
    for (const MenuItem& item : SystemMenuItems(window))
        if (item.id == (command & 0xFFF0)) return !(item.state & (MF_GRAYED | MF_DISABLED));
    return true;
}

bool HandleSystemCommand(HWND window, WPARAM command) {
    if (!SystemCommandAllowed(window, command)) return true;
    switch (command & 0xFFF0) {
        case SC_KEYMENU: TrackSystemMenu(window, true); return true;
        case SC_MOVE: StartMoving(window); return true;
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW: SwitchWindow(window, (command & 0xFFF0) == SC_PREVWINDOW); return true;
        default: return false;
    }
}

void ForgetSystemMenuOf(HWND window) {
    auto it = All().byWindow.find(window.value);
    if (it == All().byWindow.end()) return;
    // The table entry goes first, as its handle is read from the map entry that the next line
    // erases.
    All().table.remove(it->second.value);
    All().byWindow.erase(it);
}

}  // namespace plat::dialogs

HMENU GetSystemMenu(HWND window, BOOL revert) {
    using namespace plat::dialogs;
    if (!IsWindow(window) || plat::user::IsDesktop(window)) return HMENU();
    // Dropping the copy is the whole revert: later lookups build the standard items from the style
    // again.
    if (revert) {
        ForgetSystemMenuOf(window);
        return HMENU();
    }
    // Repeated calls return the same handle, so earlier changes to the items are kept.
    if (auto it = All().byWindow.find(window.value); it != All().byWindow.end()) return it->second;
    std::vector<MenuItem> items = StandardItems(window);
    // A window without WS_SYSMENU has no items and gets a null handle, with nothing stored.
    if (items.empty()) return HMENU();
    auto menu = std::make_unique<Menu>();
    menu->window = window;
    menu->items = std::move(items);
    HMENU handle(All().table.add(std::move(menu)));
    if (handle) All().byWindow[window.value] = handle;
    return handle;
}

BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags) {
    using namespace plat::dialogs;
    Menu* record = All().table.get(menu.value);
    if (!record) return -1;
    std::vector<MenuItem>& items = record->items;
    // Separators have id 0 and are skipped, so an id of 0 finds nothing and yields -1.
    auto it = std::find_if(items.begin(), items.end(), [&](const MenuItem& item) { return item.id && item.id == id; });
    if (it == items.end()) return -1;
    UINT previous = it->state;
    // Just the two disabling bits are kept; flags with neither of them enable the item. The return
    // value is the state before the change.
    it->state = flags & (MF_GRAYED | MF_DISABLED);
    return BOOL(previous);
}
