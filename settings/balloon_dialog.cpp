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

// The record takes the values only once both are stored: after a failed
// write, Cancel leaves the settings dialog as it was.
BOOL TakeBalloonSettings(HWND dialog)
{
    short speed = 2;
    if (IsDlgButtonChecked(dialog, IDC_SLOW))
        speed = 1;
    else if (IsDlgButtonChecked(dialog, IDC_FAST))
        speed = 3;
    short soundOn = short(IsDlgButtonChecked(dialog, IDC_BURST_SOUND));
    BOOL someStored = WriteSettingNumber(balloonSpeedKey, speed);
    if (!someStored || !WriteSettingNumber(soundKey, soundOn)) {
        TellSettingsFailure(dialog, someStored);
        return 0;
    }
    dialogSettings.balloonSpeed = speed;
    dialogSettings.soundOn = soundOn;
    return 1;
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
            if (!TakeBalloonSettings(dialog))
                return 0;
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
