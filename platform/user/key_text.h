// The characters that key presses typed, kept beside the queue until
// TranslateMessage turns the key message into WM_CHAR.
#pragma once

#include <optional>
#include <string>

#include "platform/user/user.h"

namespace plat::user {

void RememberKeyText(const MSG& keyMessage, std::string text);
// The text of that key message; earlier records that were never translated
// (a modal loop swallowed their key) are dropped on the way.
std::optional<std::string> TakeKeyText(const MSG& keyMessage);
void ForgetKeyTextOf(HWND window);
void ForgetAllKeyText();

}  // namespace plat::user
