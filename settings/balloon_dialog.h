// The balloon settings dialog (IDD_BALLOON_SETTINGS), opened from the settings
// dialog's balloon button: the balloons' speed and the sound of their
// bursting, which is the general sound setting. It works on dialogSettings
// and writes both values itself on OK; when a write fails it says so and
// stays open.
#pragma once

#include "platform/win16.h"
#include "resources/resource_ids.h"

// Ends the dialog with 1 whichever way it closes.
BOOL BalloonDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
