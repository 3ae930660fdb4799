// Walking and comparing CP932 text: a double-byte character is a lead byte
// (0x81-0x9F, 0xE0-0xFC) and a trail byte that may look like an ASCII letter,
// '\' or ']'. Only single-byte ASCII letters ever fold.
#pragma once

#include <cstddef>
#include <string_view>

namespace plat::kernel {

constexpr bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

constexpr unsigned char FoldCase(unsigned char b) { return b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b; }

// Bytes of the character at i: 2 for a lead byte with its trail, else 1.
constexpr std::size_t CharSizeAt(std::string_view s, std::size_t i) {
    return IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Whether the last character is a lead byte that lost its trail byte.
bool EndsInLoneLeadByte(std::string_view s);

// Like strcmp after folding ASCII letters to lower case (trail bytes kept):
// -1, 0 or 1.
int CompareNoCase(std::string_view a, std::string_view b);

// '*' matches any run of characters, '?' one character (of one or two bytes),
// anything else itself without regard to ASCII case. The whole name must match.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace plat::kernel
