#include "password/stored_password.h"

#include "module/resource_strings.h"
#include "password/scramble.h"

void ReadStoredPassword(LPSTR stored)
{
    GetPrivateProfileString(passwordSection, passwordKey, "", stored, passwordBufferSize, profileFile);
}
