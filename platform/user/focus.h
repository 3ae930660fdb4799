// The keyboard focus and the active top-level window, as the window manager
// moves them.
#pragma once

#include "platform/user/user.h"

namespace plat::user {

// Moves the focus without any checks: WM_KILLFOCUS to the old window, then
// WM_SETFOCUS to the new one (0: nobody has it).
void ChangeFocus(HWND to);
// The focus goes when it lies in `window` (hidden, disabled or destroyed).
void DropFocusWithin(HWND window);

// Makes `window` (top-level, or 0 for none) the active window, with the
// activation messages of both sides; false when the active window refused to
// be deactivated (a zero answer to WM_NCACTIVATE) and `force` is not set.
bool Activate(HWND window, WPARAM how, bool force = false);
// `leaving` is being hidden or destroyed: activate its owner or the topmost
// other window that can take it.
void ActivateAnotherThan(HWND leaving);
// The program lost or got back the desktop's focus.
void AppFocusLost();
void AppFocusGained();

void ReleaseCaptureWithin(HWND window);

// While a system-modal window is up (0: none), only it and the windows it
// owns can be activated; the forced activation of a window going away is not held up.
void SetSystemModal(HWND window);
HWND SystemModal();

void ResetFocus();

}  // namespace plat::user
