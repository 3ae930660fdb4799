// A window's text: its title, or a control's contents.
#pragma once

#include "platform/user/window.h"

namespace plat::user {

// Keeps the text (a null text is empty) and redraws a caption showing it.
void SetText(Window& window, LPCSTR text);

}  // namespace plat::user
