#include "module/resource_strings.h"

#include "module/module.h"
#include "resources/resource_ids.h"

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
    HINSTANCE instance = moduleInstance;
    LoadString(instance, IDS_PROTECT_KEY, protectKey, sizeof protectKey);
    LoadString(instance, IDS_PROFILE_FILE, profileFile, sizeof profileFile);
    LoadString(instance, IDS_PASSWORD_SECTION, passwordSection, sizeof passwordSection);
    LoadString(instance, IDS_PASSWORD_KEY, passwordKey, sizeof passwordKey);
    LoadString(instance, IDS_PASSWORD_MISMATCH, passwordMismatchText, sizeof passwordMismatchText);
    LoadString(instance, IDS_CHANGE_PASSWORD_CAPTION, changePasswordCaption, sizeof changePasswordCaption);
    LoadString(instance, IDS_WRONG_OLD_PASSWORD, wrongOldPasswordText, sizeof wrongOldPasswordText);
    LoadString(instance, IDS_HELP_FILE, helpFile, sizeof helpFile);
    LoadString(instance, IDS_HELP_MEMORY, helpMemoryText, sizeof helpMemoryText);
}
