// Reaching a dialog's controls by number.
#include "platform/dialogs/dialog_manager.h"

HWND GetDlgItem(HWND dialog, int id) {
    // Numbers compare as 16-bit words, so an id of -1 finds a control numbered 0xFFFF. With
    // duplicates the first in ControlsOf order wins.
    for (HWND control : plat::dialogs::ControlsOf(dialog))
        if (GetWindowWord(control, GWW_ID) == WORD(id)) return control;
    return HWND();
}

// The cast to short brings the sign back: 0xFFFF is returned as -1.
int GetDlgCtrlID(HWND control) { return short(GetWindowWord(control, GWW_ID)); }

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    // A missing control answers 0, so IsDlgButtonChecked reports it as unchecked.
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) { SetWindowText(GetDlgItem(dialog, id), text); }

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    return GetWindowText(GetDlgItem(dialog, id), buffer, size);
}

void CheckDlgButton(HWND dialog, int id, UINT check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0); }

UINT IsDlgButtonChecked(HWND dialog, int id) { return UINT(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0)); }

// Sends BM_SETCHECK to every control numbered within the range: for 10 to 12 with checkId 11 they
// get 0, 1, 0. A checkId outside the range sends 0 to them all.
void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    for (HWND control : plat::dialogs::ControlsOf(dialog)) {
        int id = GetDlgCtrlID(control);
        if (id >= firstId && id <= lastId) SendMessage(control, BM_SETCHECK, id == checkId ? 1 : 0, 0);
    }
}
