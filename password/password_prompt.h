// The password prompt on wake (IDD_PASSWORD_PROMPT) and the wrong-password
// notice (IDD_WRONG_PASSWORD) it shows for a wrong entry.
#pragma once

#include "platform/win16.h"
#include "resources/resource_ids.h"

extern BOOL noticeShowing;        // 1 while the notice's modal loop runs
extern BOOL noticeClosing;        // 1 once a command has ended the notice
extern BOOL promptImeWasEnabled;  // the input method's state when the field got the focus
extern DLGPROC noticeThunk;       // the notice's procedure instance while it runs

// The caption of both dialogs, in place of their resource caption.
inline constexpr char promptCaption[] = "ソラネ";

// 1 when the saver may close: protection is off (read afresh from the
// profile) or the right password was typed. 0 when it must stay.
BOOL PromptForPassword(HWND window);

BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
