// Whether the profile file can be read. A missing file is the defaults; a
// file that is there but cannot be read (no permission, a folder, a link to
// another user's file) leaves the settings unknown, password protection
// included, so nothing may run as if it were off, nor write over the file.
#pragma once

#include "platform/win16.h"

// errno of the last read that failed; 0 when the file was read or is missing.
extern int readError;

// 1 when the profile file can be read or is missing; 0, with readError set,
// when it is there but cannot be read. Needs profileFile loaded.
BOOL ProfileReadable();

// On standard error, for a daemon's log: the file, the reason of readError,
// and what the run does about it.
void SayReadFailure(LPCSTR consequence);

// The stop box, owned by `owner`: the file's host path and the reason of readError.
void TellReadFailure(HWND owner, LPCSTR caption);
