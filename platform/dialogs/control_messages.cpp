/*
 * Wraps the messages by which a control reports to its parent and is asked for its kind.
 */
#include "platform/dialogs/control_messages.h"

namespace plat::dialogs {

// Without a parent nothing is sent. The handle goes in the low word of lParam, the code in the
// high word.
void NotifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    WPARAM id = WPARAM(GetWindowWord(control, GWW_ID));
    if (parent) SendMessage(parent, WM_COMMAND, id, MAKELPARAM(control.value, code));
}

UINT DialogCodeOf(HWND control) { return UINT(SendMessage(control, WM_GETDLGCODE, 0, 0)); }

bool IsPushButton(HWND control) { return DialogCodeOf(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON); }

bool IsRadioButton(HWND control) { return DialogCodeOf(control) & DLGC_RADIOBUTTON; }

}  // namespace plat::dialogs
