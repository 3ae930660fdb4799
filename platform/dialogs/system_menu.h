// The system menu: the window's own copy (GetSystemMenu) or the standard
// items, what the layer's windows do with system commands before
// DefWindowProc, and the menu shown under the system-menu box.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs/dialogs.h"

namespace plat::dialogs {

struct MenuItem {
    UINT id = 0;        // 0: a separator
    std::string label;  // CP932, '&' before the mnemonic, '\t' before the key's name
    UINT state = MF_ENABLED;
};

// What the window's system menu shows.
std::vector<MenuItem> SystemMenuItems(HWND window);
// A command that the system menu holds greyed or disabled is not carried out.
bool SystemCommandAllowed(HWND window, WPARAM command);
// True when the command was taken here: a command the menu does not allow is
// dropped; the menu key opens the menu; Move lets the window follow the
// mouse; next and previous window move the activation on.
bool HandleSystemCommand(HWND window, WPARAM command);
// Shows the menu under the window's system-menu box and runs it in a loop of
// its own (the message filter is called with MSGF_MENU) until an item is
// chosen, which is sent to the window as WM_SYSCOMMAND, or the menu is closed.
void TrackSystemMenu(HWND window, bool fromKeyboard);
// The window is going: so is its copy of the menu.
void ForgetSystemMenuOf(HWND window);

}  // namespace plat::dialogs
