/*
 * Copies the module's string-table texts into fixed global buffers. The instance in sceneContext
 * must be set before the call, and the call must come before the names are used for profile
 * access.
 */
#include "settings/resource_strings.h"

#include "host/scene_context.h"

char protectKey[22];
char profileFile[13];
char passwordSection[22];
char passwordKey[16];
char passwordMismatchText[255];
char changePasswordCaption[30];
char wrongOldPasswordText[255];
char helpMemoryText[255];
char helpFile[13];

void LoadResourceStrings()
{
    HINSTANCE instance = sceneContext.instance;
    // Each size includes the closing zero, and LoadString cuts what does not fit: profileFile
    // holds at most 12 bytes of name.
    LoadString(instance, 1000, protectKey, sizeof protectKey);
    LoadString(instance, 1001, profileFile, sizeof profileFile);
    LoadString(instance, 1002, passwordSection, sizeof passwordSection);
    LoadString(instance, 1003, passwordKey, sizeof passwordKey);
    LoadString(instance, 1004, passwordMismatchText, sizeof passwordMismatchText);
    LoadString(instance, 1005, changePasswordCaption, sizeof changePasswordCaption);
    LoadString(instance, 1006, wrongOldPasswordText, sizeof wrongOldPasswordText);
    LoadString(instance, 1009, helpFile, sizeof helpFile);
    LoadString(instance, 1008, helpMemoryText, sizeof helpMemoryText);
}
