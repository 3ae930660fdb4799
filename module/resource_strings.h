// The string-table texts that name the profile file, its sections and keys,
// and the password dialogs' messages, in module-wide buffers.
#pragma once

#include "platform/win16.h"

extern char protectKey[22];       // "PWProtected"
extern char profileFile[13];      // "sorane.ini"
extern char passwordSection[22];  // "スクリーン セーバー"
extern char passwordKey[16];      // "パスワード"
extern char passwordMismatchText[255];
extern char changePasswordCaption[30];
extern char wrongOldPasswordText[255];
extern char helpMemoryText[255];
extern char helpFile[13];  // "control.hlp"

// Loads these from the module's strings, the help file before the help
// memory text; IDS_SETTINGS_SECTION is the section name, which start-up loads.
void LoadResourceStrings();
