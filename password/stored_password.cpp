#include "password/stored_password.h"

#include <cerrno>

#include "module/resource_strings.h"
#include "password/scramble.h"

BOOL ReadStoredPassword(LPSTR stored)
{
    GetPrivateProfileString(passwordSection, passwordKey, "", stored, passwordBufferSize, profileFile);
    return errno == 0;
}
