#include "platform/backend/pixel_scaler.h"

#include <algorithm>
#include <cstring>

namespace plat {

PixelRect BlowUp(const Surface& source, PixelRect part, const RealPicture& dest, int offsetX, int offsetY, int scale,
                 std::uint32_t orBits) {
    part = part.intersect(source.bounds());
    if (part.empty()) return {};
    const PixelRect real = PixelRect{part.left * scale - offsetX, part.top * scale - offsetY,
                                     part.right * scale - offsetX, part.bottom * scale - offsetY}
                               .intersect({0, 0, dest.width, dest.height});
    if (real.empty()) return {};
    for (int y = real.top; y < real.bottom; ++y) {
        const std::uint32_t* from = source.row(FloorDiv(y + offsetY, scale));
        std::uint32_t* to = dest.pixels + std::size_t(y) * std::size_t(dest.pitch);
        if (scale == 1 && orBits == 0) {  // the common case: a straight copy
            std::memcpy(to + real.left, from + real.left + offsetX, std::size_t(real.width()) * sizeof *to);
            continue;
        }
        int sx = FloorDiv(real.left + offsetX, scale);
        int phase = real.left + offsetX - sx * scale;  // how far into the layer pixel the row starts
        for (int x = real.left; x < real.right; ++x) {
            to[x] = from[sx] | orBits;
            if (++phase == scale) {
                phase = 0;
                ++sx;
            }
        }
    }
    return real;
}

}  // namespace plat
