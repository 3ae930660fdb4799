// The system font's glyphs, extracted from GNU Unifont at build time by the
// font extractor. Rows top to bottom, the leftmost pixel in the highest bit;
// a 16-pixel row is two bytes, left half first.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat::text::font_data {

// Single-byte CP932 characters (8 x 16), indexed by the byte.
extern const unsigned char kHalfWidthGlyphs[256][16];
extern const bool kHalfWidthPresent[256];

// Double-byte characters (16 x 16): codes (lead << 8 | trail) in ascending
// order, and their glyphs at the same index.
extern const std::size_t kFullWidthCount;
extern const std::uint16_t kFullWidthCodes[];
extern const unsigned char kFullWidthGlyphs[][32];

}  // namespace plat::text::font_data
