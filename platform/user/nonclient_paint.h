// The frame and caption that the layer draws around a window, in the classic
// style: dark outlines, a grey face, a blue caption bar when active.
#pragma once

#include "platform/user/window.h"

namespace plat::user {

void PaintNonClient(Window& window);

}  // namespace plat::user
