/*
 * Reads the scrambled password from the profile at each call, keeping no copy.
 */
#include "password/stored_password.h"

#include "password/scramble.h"
#include "settings/resource_strings.h"

void ReadStoredPassword(LPSTR stored)
{
    GetPrivateProfileString(passwordSection, passwordKey, "", stored, passwordBufferSize, profileFile);
}
