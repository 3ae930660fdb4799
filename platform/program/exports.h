// The procedures the system exports by name, and GetProcAddress that finds them.
#pragma once

#include "platform/user/user.h"

namespace plat {

// A later registration of the same name (any case) replaces the earlier one.
void RegisterExport(const char* name, FARPROC proc);

}  // namespace plat

// The procedure registered under `name` (any case). Procedures are found by
// name only: null for an ordinal, and without a module.
FARPROC GetProcAddress(HINSTANCE module, LPCSTR name);
