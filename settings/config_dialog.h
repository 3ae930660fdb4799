// The settings dialog (IDD_CONFIGURE) that "/c" runs: the scene, the sound
// and protection switches and the picture directory, with the change-password
// and balloon dialogs behind its buttons.
#pragma once

#include "module/saver_settings.h"
#include "platform/win16.h"
#include "resources/resource_ids.h"

// The dialog's own copy of the settings; the balloon dialog shares it.
extern SaverSettings dialogSettings;
// The balloon button, the sound box, the directory field and OK, taken when
// the dialog opens.
extern HWND balloonButton;
extern HWND soundCheck;
extern HWND pictureDirEdit;
extern HWND okButton;
// Nonzero once F1 or IDC_HELP_COMMAND opened the help file's topic
// settingsHelpContext: told to quit when the dialog ends. Never reset.
extern BOOL settingsHelpOpened;

inline constexpr DWORD settingsHelpContext = 9001;

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Whether the settings can be shown: 0, after a stop box owned by `owner`
// that names the profile file and why, when it is there but cannot be read;
// the dialog would show settings it does not know (protection off, say) and
// its OK would write over the file.
BOOL SettingsReadable(HWND owner);

// Reads the directory field into `pictureDir` (257 bytes), without blanks at
// either end and with a backslash behind it, and looks for a ".bmp" file
// there: 0 to go on with OK, -1 (after telling the user) to keep the dialog
// open. An empty (or blank) field is accepted; a directory longer than the
// settings read back (255 bytes with its separator) is refused.
int CheckPictureDir(HWND dialog, LPSTR pictureDir);

// One integer of the settings section, written as "%u"; FALSE when it was
// not stored (see profile_writes.h).
BOOL WriteSettingNumber(LPCSTR key, UINT value);

// The settings dialogs' stop box after a write failed: none of the settings
// were stored, or, after some writes went through, not all of them.
void TellSettingsFailure(HWND dialog, BOOL someStored);
