// What the layer's controls and the dialog manager tell each other.
#pragma once

#include "platform/dialogs/dialogs.h"

namespace plat::dialogs {

// A button acts as if clicked: a mnemonic, or an arrow key moving into a
// radio button.
inline constexpr UINT kClickButton = WM_USER + 0x70;

// WM_COMMAND to the control's parent: its number in wParam, its handle and
// the notification code in lParam, as on the 16-bit platform.
void NotifyParent(HWND control, WORD code);

// The control's kind as WM_GETDLGCODE tells it.
UINT DialogCodeOf(HWND control);
bool IsPushButton(HWND control);
bool IsRadioButton(HWND control);

}  // namespace plat::dialogs
