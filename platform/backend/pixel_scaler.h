// Enlarging layer pixels onto real ones, nearest neighbour: every real pixel
// shows the layer pixel it lies in, nothing is smoothed.
#pragma once

#include <cstdint>

#include "platform/gdi/surface.h"

namespace plat {

// Rounds toward minus infinity, so that pixels left of the origin stay apart.
constexpr int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A real picture of 32-bit pixels (0x00RRGGBB), `pitch` pixels from row to row.
struct RealPicture {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

inline RealPicture PictureOf(Surface& s) { return {s.data(), s.width(), s.height(), s.width()}; }

// Real pixel (x, y) of `dest` shows source pixel (FloorDiv(x + offsetX, scale),
// FloorDiv(y + offsetY, scale)). Copies the real pixels that show `part` of
// `source` (clipped to the source) and returns them as a real rectangle.
// `orBits` is ORed into every pixel written (an opaque alpha, say).
PixelRect BlowUp(const Surface& source, PixelRect part, const RealPicture& dest, int offsetX, int offsetY, int scale,
                 std::uint32_t orBits = 0);

}  // namespace plat
