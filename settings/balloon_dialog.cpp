#include "settings/balloon_dialog.h"

#include "platform/dialogs/dialogs.h"
#include "settings/config_dialog.h"
#include "settings/load_settings.h"

namespace {

void StartBalloonSettings(HWND dialog)
{
    // An odd stored speed opens as normal, and the record keeps the 2. The
    // button of speed s is s times the slow one's number.
    if (dialogSettings.balloonSpeed < 1 || dialogSettings.balloonSpeed > 3)
        dialogSettings.balloonSpeed = 2;
    SendDlgItemMessage(dialog, dialogSettings.balloonSpeed * IDC_SLOW, BM_SETCHECK, 1, 0);
    SendDlgItemMessage(dialog, IDC_BURST_SOUND, BM_SETCHECK, dialogSettings.soundOn != 0, 0);
}

void TakeBalloonSettings(HWND dialog)
{
    if (IsDlgButtonChecked(dialog, IDC_SLOW))
        dialogSettings.balloonSpeed = 1;
    else if (IsDlgButtonChecked(dialog, IDC_FAST))
        dialogSettings.balloonSpeed = 3;
    else
        dialogSettings.balloonSpeed = 2;
    dialogSettings.soundOn = short(IsDlgButtonChecked(dialog, IDC_BURST_SOUND));
    WriteSettingNumber(balloonSpeedKey, dialogSettings.balloonSpeed);
    WriteSettingNumber(soundKey, dialogSettings.soundOn);
}

}  // namespace

BOOL BalloonDialogProc(HWND dialog, UINT message, WPARAM wParam, [[maybe_unused]] LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        StartBalloonSettings(dialog);
        return 1;
    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
            TakeBalloonSettings(dialog);
            EndDialog(dialog, 1);
            return 1;
        case IDCANCEL:
            EndDialog(dialog, 1);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}
