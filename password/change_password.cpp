#include "password/change_password.h"

#include "module/module.h"
#include "module/profile_writes.h"
#include "module/resource_strings.h"
#include "password/scramble.h"
#include "password/stored_password.h"
#include "platform/dialogs/dialogs.h"

HWND oldPasswordEdit, newPasswordEdit, confirmPasswordEdit;
HWND oldPasswordLabel, newPasswordLabel, confirmPasswordLabel;
HWND changeOkButton;
char storedPassword[passwordBufferSize];
BOOL helpOpened;
BOOL changeImeWasEnabled;

namespace {

void EnableNewPasswordFields(BOOL enable)
{
    EnableWindow(newPasswordEdit, enable);
    EnableWindow(newPasswordLabel, enable);
    EnableWindow(confirmPasswordEdit, enable);
    EnableWindow(confirmPasswordLabel, enable);
}

// Changing, when a password is stored: the new fields wait for the old one.
// Setting, when none is: there is no old one, and Enter cancels until a new
// one is typed.
void StartChanging(HWND dialog)
{
    oldPasswordEdit = GetDlgItem(dialog, IDC_OLD_PASSWORD);
    newPasswordEdit = GetDlgItem(dialog, IDC_NEW_PASSWORD);
    confirmPasswordEdit = GetDlgItem(dialog, IDC_CONFIRM_PASSWORD);
    changeOkButton = GetDlgItem(dialog, IDOK);
    oldPasswordLabel = GetDlgItem(dialog, IDC_OLD_PASSWORD_LABEL);
    newPasswordLabel = GetDlgItem(dialog, IDC_NEW_PASSWORD_LABEL);
    confirmPasswordLabel = GetDlgItem(dialog, IDC_CONFIRM_PASSWORD_LABEL);
    PostMessage(oldPasswordEdit, EM_LIMITTEXT, passwordBufferSize - 1, 0);
    PostMessage(newPasswordEdit, EM_LIMITTEXT, passwordBufferSize - 1, 0);
    PostMessage(confirmPasswordEdit, EM_LIMITTEXT, passwordBufferSize - 1, 0);
    ReadStoredPassword(storedPassword);
    if (storedPassword[0]) {
        EnableNewPasswordFields(FALSE);
        SetFocus(oldPasswordEdit);
    } else {
        EnableWindow(oldPasswordEdit, FALSE);
        EnableWindow(oldPasswordLabel, FALSE);
        SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
        EnableWindow(changeOkButton, FALSE);
        SetFocus(newPasswordEdit);
    }
}

// The input method stays off while a password is typed.
void SwitchInputMethod(WORD notification)
{
    if (notification == EN_SETFOCUS)
        changeImeWasEnabled = WINNLSEnableIME(HWND(), FALSE);
    else if (notification == EN_KILLFOCUS && changeImeWasEnabled)
        WINNLSEnableIME(HWND(), TRUE);
}

void OldPasswordNotice(HWND dialog, WORD notification)
{
    SwitchInputMethod(notification);
    char entry[passwordBufferSize];
    GetDlgItemText(dialog, IDC_OLD_PASSWORD, entry, sizeof entry);
    BOOL typed = entry[0] != 0;
    SecureZeroMemory(entry, sizeof entry);
    EnableNewPasswordFields(typed);
}

void NewPasswordNotice(HWND dialog, WORD notification)
{
    SwitchInputMethod(notification);
    char entry[passwordBufferSize];
    GetDlgItemText(dialog, IDC_NEW_PASSWORD, entry, sizeof entry);
    BOOL typed = entry[0] != 0;
    SecureZeroMemory(entry, sizeof entry);
    if (storedPassword[0]) {
        EnableWindow(changeOkButton, TRUE);
        return;
    }
    SendMessage(dialog, DM_SETDEFID, typed ? IDOK : IDCANCEL, 0);
    EnableWindow(changeOkButton, typed);
}

void QuitHelp(HWND dialog)
{
    if (helpOpened)
        WinHelp(dialog, helpFile, HELP_QUIT, 0);
}

// The old password is checked before the new pair is compared.
BOOL CheckAndStore(HWND dialog, LPSTR oldEntry, LPSTR newEntry, LPCSTR confirmation)
{
    if (storedPassword[0] && lstrcmpi(storedPassword, oldEntry) != 0) {
        MessageBox(dialog, wrongOldPasswordText, changePasswordCaption, MB_OK | MB_ICONHAND);
        SetDlgItemText(dialog, IDC_NEW_PASSWORD, "");
        SetDlgItemText(dialog, IDC_CONFIRM_PASSWORD, "");
        // Emptying the old field closes the new ones again.
        SetDlgItemText(dialog, IDC_OLD_PASSWORD, "");
        SetFocus(oldPasswordEdit);
        return 0;
    }
    // Compared as typed, ignoring case: the stored form is upper-cased anyway.
    if (lstrcmpi(newEntry, confirmation) != 0) {
        MessageBox(dialog, passwordMismatchText, changePasswordCaption, MB_OK | MB_ICONHAND);
        SetDlgItemText(dialog, IDC_NEW_PASSWORD, "");
        SetDlgItemText(dialog, IDC_CONFIRM_PASSWORD, "");
        SetFocus(newPasswordEdit);
        return 0;
    }

    // Stored before the dialog ends: when it cannot be, the old password
    // stays in force and the dialog open with what was typed.
    ScramblePassword(newEntry);
    if (!WriteProfileValue(passwordSection, passwordKey, newEntry)) {
        TellWriteFailure(dialog, IDS_PASSWORD_NOT_SAVED, changePasswordCaption);
        return 0;
    }
    EndDialog(dialog, 1);
    QuitHelp(dialog);
    return 1;
}

// The entries are wiped once used, whatever the outcome.
BOOL TakeNewPassword(HWND dialog)
{
    char oldEntry[passwordBufferSize];
    char newEntry[passwordBufferSize];
    char confirmation[passwordBufferSize];
    GetDlgItemText(dialog, IDC_OLD_PASSWORD, oldEntry, sizeof oldEntry);
    ScramblePassword(oldEntry);
    GetDlgItemText(dialog, IDC_NEW_PASSWORD, newEntry, sizeof newEntry);
    GetDlgItemText(dialog, IDC_CONFIRM_PASSWORD, confirmation, sizeof confirmation);
    BOOL taken = CheckAndStore(dialog, oldEntry, newEntry, confirmation);
    SecureZeroMemory(oldEntry, sizeof oldEntry);
    SecureZeroMemory(newEntry, sizeof newEntry);
    SecureZeroMemory(confirmation, sizeof confirmation);
    return taken;
}

void OpenHelp(HWND dialog)
{
    helpOpened = WinHelp(dialog, helpFile, HELP_CONTEXT, passwordHelpContext);
    if (!helpOpened)
        MessageBox(dialog, helpMemoryText, "ソラネ", MB_OK);
}

BOOL Command(HWND dialog, WPARAM id, WORD notification)
{
    switch (id) {
    case IDC_OLD_PASSWORD:
        OldPasswordNotice(dialog, notification);
        return 0;
    case IDC_NEW_PASSWORD:
        NewPasswordNotice(dialog, notification);
        return 0;
    case IDC_CONFIRM_PASSWORD:
        SwitchInputMethod(notification);
        return 0;
    case IDOK:
        return TakeNewPassword(dialog);
    case IDCANCEL:
        EndDialog(dialog, 0);
        QuitHelp(dialog);
        return 0;
    case IDC_PASSWORD_HELP:
        OpenHelp(dialog);
        return 0;
    default:
        return 0;
    }
}

}  // namespace

BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // F1, through the help hook; its number is only known at run time.
    if (helpMessage && message == helpMessage) {
        OpenHelp(dialog);
        return 0;
    }
    switch (message) {
    case WM_INITDIALOG:
        StartChanging(dialog);
        return 0;
    case WM_COMMAND:
        return Command(dialog, wParam, HIWORD(lParam));
    default:
        return 0;
    }
}
