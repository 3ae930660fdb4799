// Conversion between the program's code page 932 (Shift-JIS) and the host's
// UTF-8, through tables made from glibc's iconv when the layer is built, so the
// browser, which has no CP932, converts as the desktop does. Used where the
// layer meets the host: file names, window titles, text typed on the keyboard.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat::kernel {

// nullopt when the text is not valid in the source encoding or holds a
// character the target cannot express.
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

}  // namespace plat::kernel
