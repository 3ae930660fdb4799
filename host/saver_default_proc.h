// The saver window's default behaviour: keeps the input method off and the
// cursor hidden, keeps the window active, and turns a key, a click or a mouse
// movement of more than 3 pixels into a wake, which closes the saver when the
// password prompt allows it.
#pragma once

#include "platform/win16.h"

extern BOOL mouseSeen;        // 1 once firstCursorPos is recorded
extern POINT firstCursorPos;  // the reference cursor position, screen coordinates
extern BOOL wakeActive;       // 1 from the prompt's call until it refuses or the window is gone
extern BOOL imeWasEnabled;    // the input method's state when the window was created

LRESULT SaverDefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
