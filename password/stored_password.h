// Reading the scrambled password from the profile file.
#pragma once

#include "platform/win16.h"

// Fills a 21-byte buffer with the stored form; "" when there is none. 0 when
// the profile is there but cannot be read, and the stored form is unknown.
BOOL ReadStoredPassword(LPSTR stored);
