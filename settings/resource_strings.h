// The string-table texts that name the profile file, its sections and keys,
// and the password dialogs' messages, in module-wide buffers.
#pragma once

#include "platform/win16.h"

extern char protectKey[22];             // 1000 "PWProtected"
extern char profileFile[13];            // 1001 "sorane.ini"
extern char passwordSection[22];        // 1002 "スクリーン セーバー"
extern char passwordKey[16];            // 1003 "パスワード"
extern char passwordMismatchText[255];  // 1004
extern char changePasswordCaption[30];  // 1005
extern char wrongOldPasswordText[255];  // 1006
extern char helpMemoryText[255];        // 1008
extern char helpFile[13];               // 1009 "control.hlp"

// Loads strings 1000 to 1006, 1009 and 1008 from the module; 1007 is the
// section name, which start-up loads.
void LoadResourceStrings();
