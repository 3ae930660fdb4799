// The mouse cursor's shape and visibility.
#pragma once

#include "platform/user/user.h"

namespace plat::user {

HCURSOR ArrowCursor();
void ResetCursor();

}  // namespace plat::user
