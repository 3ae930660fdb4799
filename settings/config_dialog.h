// The settings dialog (dialog 2003) that "/c" runs: the scene, the sound and
// protection switches and the picture directory, with the change-password and
// balloon dialogs behind its buttons.
#pragma once

#include "platform/win16.h"
#include "settings/saver_settings.h"

// The dialog's own copy of the settings; the balloon dialog shares it.
extern SaverSettings dialogSettings;
// Controls 1044, 1032, 1038 and 1, taken when the dialog opens.
extern HWND balloonButton;
extern HWND soundCheck;
extern HWND pictureDirEdit;
extern HWND okButton;

// Control numbers of dialog 2003 besides the scene list (sceneListId).
inline constexpr int protectCheckId = 108;
inline constexpr int setPasswordButtonId = 109;
inline constexpr int helpCommandId = 110;  // no control has it: a command sent by hand
inline constexpr int soundCheckId = 1032;
inline constexpr int pictureDirEditId = 1038;
inline constexpr int balloonButtonId = 1044;

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Reads the directory field into `pictureDir` (257 bytes), without blanks at
// either end and with a backslash behind it, and looks for a ".bmp" file
// there: 0 to go on with OK, -1 (after telling the user) to keep the dialog
// open. An empty (or blank) field is accepted.
int CheckPictureDir(HWND dialog, LPSTR pictureDir);

// One integer of the settings section, written as "%u".
void WriteSettingNumber(LPCSTR key, UINT value);

// F1, or command 110: a message box where a help file would be opened.
void ShowHelpPlaceholder(HWND dialog);
