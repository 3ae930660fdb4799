#include "settings/balloon_dialog.h"

#include "platform/dialogs/dialogs.h"
#include "settings/config_dialog.h"
#include "settings/load_settings.h"

namespace {

void StartBalloonSettings(HWND dialog)
{
    // An odd stored speed opens as normal, and the record keeps the 2.
    if (dialogSettings.balloonSpeed < 1 || dialogSettings.balloonSpeed > 3)
        dialogSettings.balloonSpeed = 2;
    SendDlgItemMessage(dialog, dialogSettings.balloonSpeed * 10, BM_SETCHECK, 1, 0);
    SendDlgItemMessage(dialog, burstSoundCheckId, BM_SETCHECK, dialogSettings.soundOn != 0, 0);
}

void TakeBalloonSettings(HWND dialog)
{
    if (IsDlgButtonChecked(dialog, slowButtonId))
        dialogSettings.balloonSpeed = 1;
    else if (IsDlgButtonChecked(dialog, fastButtonId))
        dialogSettings.balloonSpeed = 3;
    else
        dialogSettings.balloonSpeed = 2;
    dialogSettings.soundOn = short(IsDlgButtonChecked(dialog, burstSoundCheckId));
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
