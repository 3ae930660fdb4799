// The system font: GNU Unifont's Japanese glyphs for the CP932 repertoire,
// 8 x 16 pixels for single-byte characters and 16 x 16 for double-byte ones.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/types.h"

namespace plat::text {

inline constexpr int kLineHeight = 16;
inline constexpr int kHalfWidth = 8;
inline constexpr int kFullWidth = 16;

// A character as its CP932 code: the byte, or lead << 8 | trail.
struct Char {
    WORD code = 0;
    int bytes = 1;  // 1 or 2
    int width() const { return bytes == 2 ? kFullWidth : kHalfWidth; }
};

// The character at `pos`; a lead byte at the very end stands alone.
Char CharAt(std::string_view text, std::size_t pos);

// The glyph of a character, or nothing: then it draws as a hollow box.
struct Glyph {
    const unsigned char* rows = nullptr;  // kLineHeight rows of width / 8 bytes
    int width = kHalfWidth;

    bool pixel(int x, int y) const { return rows[y * (width / 8) + x / 8] & (0x80 >> (x % 8)); }
};
std::optional<Glyph> GlyphOf(Char c);

}  // namespace plat::text
