// Hiding a window as showing, hiding and destroying need it.
#pragma once

#include "platform/user/user.h"

namespace plat::user {

// Takes the window off the screen; the activation, the focus and the capture
// leave it. `notify` sends WM_SHOWWINDOW first (not when it is being destroyed).
void HideWindow(HWND window, bool notify);

}  // namespace plat::user
