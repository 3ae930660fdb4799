// Creating and destroying windows, as far as the areas above the window
// manager need to hear of it.
#pragma once

#include "platform/types.h"

namespace plat::user {

// `forget` is called with each window as it is released, after its
// WM_DESTROY, so that state kept elsewhere per window (a system menu's copy)
// goes with it. A registration lasts for the process, through ResetLayer.
void OnWindowReleased(void (*forget)(HWND window));

}  // namespace plat::user
