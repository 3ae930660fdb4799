#include "password/password_prompt.h"

#include <cerrno>

#include "module/module.h"
#include "module/resource_strings.h"
#include "password/scramble.h"
#include "password/stored_password.h"
#include "platform/dialogs/dialogs.h"
#include "scenes/scene_context.h"

BOOL noticeShowing;
BOOL promptImeWasEnabled;
DLGPROC noticeThunk;

namespace {

void StartPrompt(HWND dialog)
{
    SendDlgItemMessage(dialog, IDC_PROMPT_ICON, STM_SETICON, LoadIcon(HINSTANCE(), IDI_EXCLAMATION).value, 0);
    SetWindowText(dialog, promptCaption);

    // Centred on the screen whatever the resource says.
    RECT frame;
    GetWindowRect(dialog, &frame);
    // Half the screen minus half the frame: on a 640-pixel screen a frame from 100 to 400 gives
    // 320 + (100 - 400) / 2 = 170.
    int left = GetSystemMetrics(SM_CXSCREEN) / 2 + (frame.left - frame.right) / 2;
    int top = GetSystemMetrics(SM_CYSCREEN) / 2 + (frame.top - frame.bottom) / 2;
    MoveWindow(dialog, left, top, frame.right - frame.left, frame.bottom - frame.top, FALSE);

    // 20 bytes and the closing zero just fill the passwordBufferSize buffers in CheckEntry.
    PostMessage(GetDlgItem(dialog, IDC_PROMPT_PASSWORD), EM_LIMITTEXT, 20, 0);
    ShowWindow(dialog, SW_SHOWNORMAL);
    EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_GRAYED | MF_DISABLED);
}

BOOL PasswordFieldNotice(WORD notification)
{
    // The input method stays off while the password is typed.
    if (notification == EN_SETFOCUS)
        promptImeWasEnabled = WINNLSEnableIME(HWND(), FALSE);
    else if (notification == EN_KILLFOCUS && promptImeWasEnabled)
        WINNLSEnableIME(HWND(), TRUE);
    return 0;
}

void ShowWrongPasswordNotice(HWND dialog)
{
    HINSTANCE instance(GetWindowWord(dialog, GWW_HINSTANCE));
    // Set before DialogBox, because its modal loop sends activation messages to the prompt while
    // the notice is up.
    noticeShowing = 1;
    noticeThunk = MakeProcInstance(DLGINVALIDPASSWORD, instance);
    if (noticeThunk) {
        DialogBox(instance, MAKEINTRESOURCE(IDD_WRONG_PASSWORD), dialog, noticeThunk);
        FreeProcInstance(noticeThunk);
    }
    noticeShowing = 0;
}

BOOL CheckEntry(HWND dialog)
{
    char entry[passwordBufferSize];
    char stored[passwordBufferSize];
    GetDlgItemText(dialog, IDC_PROMPT_PASSWORD, entry, sizeof entry);
    // A stored password that cannot be read matches no entry.
    BOOL known = ReadStoredPassword(stored);
    ScramblePassword(entry);
    BOOL right = known && lstrcmpi(entry, stored) == 0;
    SecureZeroMemory(entry, sizeof entry);
    SecureZeroMemory(stored, sizeof stored);
    if (right) {
        EndDialog(dialog, 1);
        return 1;
    }
    // A wrong entry ends the prompt; the next wake opens a fresh one.
    ShowWrongPasswordNotice(dialog);
    GetSystemMenu(dialog, TRUE);
    EndDialog(dialog, 0);
    return 0;
}

// 1 swallows the command and 0 leaves it to the default handling; switching windows is let through
// only while the notice is up.
BOOL SystemCommand(WPARAM command)
{
    switch (command) {
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
        return noticeShowing ? 0 : 1;
    case SC_CLOSE:
    case SC_TASKLIST:
    case SC_HOTKEY:
        return 1;
    default:
        return 0;
    }
}

}  // namespace

BOOL PromptForPassword(HWND window)
{
    HINSTANCE instance(GetWindowWord(window, GWW_HINSTANCE));
    // Read at every wake: the settings dialog may have changed it meanwhile.
    // A profile that cannot be read now keeps the protection the run began with.
    UINT protectedNow = GetPrivateProfileInt(settingsSection, protectKey, 0, profileFile);
    if (errno != 0)
        protectedNow = UINT(sceneContext.settings.passwordProtected);
    if (protectedNow == 0)
        return 1;
    DLGPROC dialogProc = MakeProcInstance(DLGGETPASSWORD, instance);
    if (!dialogProc)
        return 0;
    int answer = DialogBox(instance, MAKEINTRESOURCE(IDD_PASSWORD_PROMPT), window, dialogProc);
    FreeProcInstance(dialogProc);
    return answer == 1 ? 1 : 0;
}

BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        StartPrompt(dialog);
        return 1;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        // The prompt keeps the activation, except to the notice it shows.
        return wParam == 0 && !noticeShowing ? 1 : 0;
    case WM_COMMAND:
        switch (wParam) {
        case IDC_PROMPT_PASSWORD:
            // In 16-bit Windows the notification code is the high word of lParam, and wParam holds
            // the control's id alone.
            return PasswordFieldNotice(HIWORD(lParam));
        case IDOK:
            return CheckEntry(dialog);
        case IDCANCEL:
            GetSystemMenu(dialog, TRUE);
            EndDialog(dialog, 0);
            return 0;
        default:
            return 0;
        }
    case WM_SYSCOMMAND:
        return SystemCommand(wParam);
    default:
        return 0;
    }
}
