// The program's clipboard: text that edit fields cut or copy and paste,
// kept in the layer for the life of the program (CP932).
#pragma once

#include <string>

namespace plat::dialogs {

std::string& ClipboardText();

}  // namespace plat::dialogs
