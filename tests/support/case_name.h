// Names for parameterised cases. CTest lists a case by GoogleTest's name for
// it, so a case is named from what it is, never from the bytes of its value.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace test_support {

// "unknown key" -> UnknownKey, "invader_g.bmp" -> InvaderGBmp: letters and
// digits only, each word capitalised.
inline std::string CaseName(std::string_view words) {
    std::string name;
    bool wordStart = true;
    for (const char c : words) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? char(std::toupper(u)) : c;
        wordStart = false;
    }
    return name;
}

}  // namespace test_support
