// UTF-8 to CP932 and back for the build tools, through iconv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rc {

// Nothing when a character has no CP932 form (or the input is not UTF-8).
std::optional<std::string> Utf8ToCp932(std::string_view utf8);
// The code point of one CP932 character (1 or 2 bytes); nothing when iconv has none.
std::optional<char32_t> Cp932ToCodePoint(std::string_view cp932);

}  // namespace rc
