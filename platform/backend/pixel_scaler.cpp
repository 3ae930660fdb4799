#include "platform/backend/pixel_scaler.h"

#include <algorithm>
#include <cstring>

namespace plat {

PixelRect RealRectOf(const PixelRect& part, const RealPicture& dest, int offsetX, int offsetY, int scale) {
    return PixelRect{part.left * scale - offsetX, part.top * scale - offsetY, part.right * scale - offsetX,
                     part.bottom * scale - offsetY}
        .intersect({0, 0, dest.width, dest.height});
}

// Enlarging goes a layer row at a time: its first real row pixel by pixel,
// the rows below it that show the same layer row are copies of that one.
PixelRect BlowUp(const Surface& source, PixelRect part, const RealPicture& dest, int offsetX, int offsetY, int scale,
                 std::uint32_t orBits) {
    part = part.intersect(source.bounds());
    if (part.empty()) return {};
    const PixelRect real = RealRectOf(part, dest, offsetX, offsetY, scale);
    if (real.empty()) return {};
    const std::size_t bytes = std::size_t(real.width()) * sizeof(std::uint32_t);
    const int firstX = FloorDiv(real.left + offsetX, scale);
    const int firstPhase = real.left + offsetX - firstX * scale;  // how far into the layer pixel the row starts
    const std::uint32_t* made = nullptr;                          // the last real row made, for its copies
    int madeFrom = -1;
    for (int y = real.top; y < real.bottom; ++y) {
        const int sy = FloorDiv(y + offsetY, scale);
        std::uint32_t* to = dest.pixels + std::size_t(y) * std::size_t(dest.pitch) + real.left;
        if (sy == madeFrom) {
            std::memcpy(to, made, bytes);
            continue;
        }
        const std::uint32_t* from = source.row(sy);
        if (scale == 1 && orBits == 0) {  // the common case: a straight copy
            std::memcpy(to, from + real.left + offsetX, bytes);
            continue;
        }
        int sx = firstX, phase = firstPhase;
        for (int x = 0; x < real.width(); ++x) {
            to[x] = from[sx] | orBits;
            if (++phase == scale) {
                phase = 0;
                ++sx;
            }
        }
        made = to;
        madeFrom = sy;
    }
    return real;
}

void FillScaled(const PixelRect& part, const RealPicture& dest, int offsetX, int offsetY, int scale,
                std::uint32_t pixel) {
    const PixelRect real = RealRectOf(part, dest, offsetX, offsetY, scale);
    for (int y = real.top; y < real.bottom; ++y)
        std::fill_n(dest.pixels + std::size_t(y) * std::size_t(dest.pitch) + real.left, real.width(), pixel);
}

}  // namespace plat
