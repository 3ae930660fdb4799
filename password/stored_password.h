// Reading the scrambled password from the profile file.
#pragma once

#include "platform/win16.h"

// Fills a 21-byte buffer with the stored form; "" when there is none.
void ReadStoredPassword(LPSTR stored);
