// Writes of the profile file that are checked. A failed one keeps its reason
// until the dialog that made it tells the user, in a stop box that names the
// file and says why in words.
#pragma once

#include "platform/win16.h"

// errno of the last write that failed.
extern int writeError;

// One value of `section` in the profile file; FALSE, with writeError set,
// when it was not stored.
BOOL WriteProfileValue(LPCSTR section, LPCSTR key, LPCSTR value);

// The stop box, owned by `dialog`: the heading (a string of the module), the
// profile file's host path, and the reason of writeError.
void TellWriteFailure(HWND dialog, UINT headingId, LPCSTR caption);

// The stop box of a read or a write: the heading, the host path and the
// reason (strings of the module).
void TellProfileProblem(HWND owner, UINT headingId, UINT reasonId, LPCSTR caption);
