/*
 * Runs a small notice dialog that keeps the activation and blocks task switching until a command
 * dismisses it.
 */
#include "password/password_prompt.h"

#include "platform/dialogs/dialogs.h"

// 1 once a command has dismissed the notice; a global outlives the dialog, so WM_INITDIALOG clears
// it each time.
BOOL noticeClosing;

BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, [[maybe_unused]] LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        noticeClosing = 0;
        SendDlgItemMessage(dialog, IDC_PROMPT_ICON, STM_SETICON, LoadIcon(HINSTANCE(), IDI_HAND).value, 0);
        ShowWindow(dialog, SW_SHOWNORMAL);
        SetWindowText(dialog, promptCaption);
        return 1;
    case WM_NCACTIVATE:
        // Holds the activation until dismissed, then lets it go back to the prompt.
        return wParam == 0 && !noticeClosing ? 1 : 0;
    case WM_COMMAND:
        // Set before EndDialog, so the deactivation that closing brings is let through.
        noticeClosing = 1;
        EndDialog(dialog, 1);
        return 1;
    case WM_SYSCOMMAND:
        switch (wParam) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
        case SC_TASKLIST:
        case SC_HOTKEY:
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}
