// The procedures the system exports by name, for GetProcAddress.
#pragma once

#include "platform/user/user.h"

namespace plat {

// A later registration of the same name (any case) replaces the earlier one.
void RegisterExport(const char* name, FARPROC proc);

}  // namespace plat
