#include "password/stored_password.h"

#include <cerrno>

#include "password/scramble.h"
#include "settings/resource_strings.h"

BOOL ReadStoredPassword(LPSTR stored)
{
    GetPrivateProfileString(passwordSection, passwordKey, "", stored, passwordBufferSize, profileFile);
    return errno == 0;
}
