/*
 * Splits CP932 text into characters and finds their bitmaps, by direct index for single bytes and
 * by binary search for double ones.
 */
#include "platform/text/font.h"

#include <algorithm>

#include "platform/kernel/dbcs.h"
#include "platform/text/font_data.h"

namespace plat::text {

Char CharAt(std::string_view text, std::size_t pos) {
    // Through unsigned char, as a plain char may be negative from 0x80 up. The bytes 0x82 0xA0
    // give the code 0x82A0.
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (plat::kernel::CharSizeAt(text, pos) == 2)
        return {WORD(lead << 8 | static_cast<unsigned char>(text[pos + 1])), 2};
    return {lead, 1};
}

std::optional<Glyph> GlyphOf(Char c) {
    using namespace font_data;
    if (c.bytes == 1) {
        if (c.code > 0xFF || !kHalfWidthPresent[c.code]) return std::nullopt;
        return Glyph{kHalfWidthGlyphs[c.code], kHalfWidth};
    }
    const std::uint16_t* end = kFullWidthCodes + kFullWidthCount;
    const std::uint16_t* found = std::lower_bound(kFullWidthCodes, end, c.code);
    // lower_bound gives the first code not below the one sought, which may be a different one.
    if (found == end || *found != c.code) return std::nullopt;
    return Glyph{kFullWidthGlyphs[found - kFullWidthCodes], kFullWidth};
}

}  // namespace plat::text
