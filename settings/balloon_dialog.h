// The balloon settings dialog (dialog 2005), opened from the settings
// dialog's button 1044: the balloons' speed and the sound of their bursting,
// which is the general sound setting. It works on dialogSettings and writes
// both values itself on OK.
#pragma once

#include "platform/win16.h"

// The radio button of speed s is number 10 * s.
inline constexpr int slowButtonId = 10;
inline constexpr int normalButtonId = 20;
inline constexpr int fastButtonId = 30;
inline constexpr int burstSoundCheckId = 106;

// Ends the dialog with 1 whichever way it closes.
BOOL BalloonDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
