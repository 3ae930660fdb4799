// The change-password dialog (IDD_CHANGE_PASSWORD), opened from the settings
// dialog: sets the saver's password for the first time or, after the old one
// was typed, replaces it. Only a matching pair is scrambled and stored. Its
// Help button and F1 open topic 9000 of the help file.
#pragma once

#include "password/scramble.h"
#include "platform/win16.h"
#include "resources/resource_ids.h"

// The three edits, their labels, and OK.
extern HWND oldPasswordEdit, newPasswordEdit, confirmPasswordEdit;
extern HWND oldPasswordLabel, newPasswordLabel, confirmPasswordLabel;
extern HWND changeOkButton;
// The stored form as read when the dialog opened; "" when none is stored.
extern char storedPassword[passwordBufferSize];
// Nonzero once help opened: told to quit when the dialog ends. Never reset.
extern BOOL helpOpened;
// The input method's state when one of the three fields last got the focus.
extern BOOL changeImeWasEnabled;

inline constexpr DWORD passwordHelpContext = 9000;

// Ends with 1 when a new password was written, 0 when cancelled.
BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
