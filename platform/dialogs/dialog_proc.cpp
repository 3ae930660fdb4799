// The dialog window: its procedure hands each message to the dialog
// procedure first, and what that leaves to DefDlgProc.
#include "platform/dialogs/control_messages.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/dialogs/system_menu.h"

namespace plat::dialogs {

namespace {

ControlStore<DialogState>& Dialogs() {
    static ControlStore<DialogState> dialogs;
    return dialogs;
}

// Close, as the system menu or the desktop asks it: Cancel, unless the dialog
// has a Cancel button that is disabled.
void CancelFromClose(HWND dialog) {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (!cancel || IsWindowEnabled(cancel))
        PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel.value, BN_CLICKED));
}

// The default button changes, and the buttons' heavy borders with it.
void SetDefaultId(HWND dialog, WORD id) {
    DialogState* state = DialogStateOf(dialog);
    if (!state) return;
    state->defId = id;
    for (HWND control : ControlsOf(dialog)) {
        if (!IsPushButton(control)) continue;
        bool isDefault = GetWindowWord(control, GWW_ID) == id;
        SendMessage(control, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

void NextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target = LOWORD(DWORD(lParam)) ? HWND(WORD(wParam)) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
    MoveDialogFocus(dialog, target);
}

}  // namespace

DialogState* DialogStateOf(HWND dialog) { return dialog ? Dialogs().find(dialog) : nullptr; }

LRESULT DialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) Dialogs().make(dialog);
    DialogState* state = DialogStateOf(dialog);
    DLGPROC proc = state ? state->proc : nullptr;
    LRESULT result = 0;
    BOOL handled = proc ? proc(dialog, message, wParam, lParam) : FALSE;
    // WM_INITDIALOG's answer says where the focus goes; any other message the
    // procedure handled gets 0, so a handled WM_NCACTIVATE refuses the deactivation.
    if (message == WM_INITDIALOG)
        result = handled;
    else if (!handled)
        result = DefDlgProc(dialog, message, wParam, lParam);
    if (message == WM_DESTROY) Dialogs().drop(dialog);
    return result;
}

}  // namespace plat::dialogs

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace plat::dialogs;
    switch (message) {
        case WM_ACTIVATE:
            if (wParam == WA_INACTIVE)
                RememberDialogFocus(dialog);
            else
                RestoreDialogFocus(dialog);
            return 0;
        case WM_SETFOCUS: RestoreDialogFocus(dialog); return 0;
        case WM_CLOSE: CancelFromClose(dialog); return 0;
        case WM_SYSCOMMAND:
            if (HandleSystemCommand(dialog, wParam)) return 0;
            break;
        case WM_NCLBUTTONDOWN:
            if (LRESULT(wParam) == HTSYSMENU) {
                TrackSystemMenu(dialog, false);
                return 0;
            }
            break;
        case WM_NEXTDLGCTL: NextControl(dialog, wParam, lParam); return 0;
        case DM_GETDEFID: {
            DialogState* state = DialogStateOf(dialog);
            return state && state->defId ? LRESULT(MAKELONG(state->defId, DC_HASDEFID)) : 0;
        }
        case DM_SETDEFID: SetDefaultId(dialog, wParam); return TRUE;
        default: break;
    }
    return DefWindowProc(dialog, message, wParam, lParam);
}
