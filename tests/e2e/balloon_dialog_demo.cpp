// The balloon settings dialog on its own, on the real backend, with the
// settings of the profile, so that it can be used and pictured without the
// settings dialog around it. Exits with its result.
#include "host/saver_main.h"
#include "module/resource_strings.h"
#include "platform/dialogs/dialogs.h"
#include "platform/program/startup.h"
#include "scenes/scene_context.h"
#include "settings/balloon_dialog.h"
#include "settings/config_dialog.h"
#include "settings/load_settings.h"
#include "sorane_resources.h"

namespace {

int ShowBalloonDialog(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    moduleInstance = instance;
    LoadString(instance, IDS_SETTINGS_SECTION, settingsSection, sizeof settingsSection);
    LoadResourceStrings();
    LoadSettings(ProfileOnly, HWND(), &dialogSettings);
    dialogSettings.balloonSpeed = short(GetPrivateProfileInt(settingsSection, balloonSpeedKey, 2, profileFile));
    return DialogBox(instance, MAKEINTRESOURCE(IDD_BALLOON_SETTINGS), HWND(), BalloonDialogProc);
}

}  // namespace

int main(int argc, char** argv) { return plat::RunProgram(argc, argv, kSoraneModule, ShowBalloonDialog); }
