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

// Where layer pixels show on a real picture: real pixel (x, y) shows layer
// pixel (FloorDiv(x + offsetX, scale), FloorDiv(y + offsetY, scale)), every
// pixel written ORed with `orBits` (an opaque alpha, say).
struct ScreenTarget {
    RealPicture picture;
    int offsetX = 0, offsetY = 0, scale = 1;
    std::uint32_t orBits = 0;
};

// The real pixels of `dest` that show layer rectangle `part`, where real
// pixel (x, y) shows layer pixel (FloorDiv(x + offsetX, scale),
// FloorDiv(y + offsetY, scale)).
PixelRect RealRectOf(const PixelRect& part, const RealPicture& dest, int offsetX, int offsetY, int scale);

// Copies the real pixels that show `part` of `source` (clipped to the
// source) and returns them. `orBits` is ORed into every pixel written (an
// opaque alpha, say).
PixelRect BlowUp(const Surface& source, PixelRect part, const RealPicture& dest, int offsetX, int offsetY, int scale,
                 std::uint32_t orBits = 0);

// Sets the real pixels that show layer rectangle `part` to `pixel`.
void FillScaled(const PixelRect& part, const RealPicture& dest, int offsetX, int offsetY, int scale,
                std::uint32_t pixel);

}  // namespace plat
