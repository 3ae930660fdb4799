// Making a picture smaller by averaging areas: each new pixel is the mean of
// the part of the picture it covers, partly covered pixels counted in part.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/picture/pixel_image.h"

namespace plat::picture {

struct Size {
    int width;
    int height;
    bool operator==(const Size&) const = default;
};

// The largest size with the picture's proportions (rounded) that fits inside
// the box; the picture's own size when it fits already.
Size FitInside(Size picture, Size box);

// One new pixel's share of the old pixels first .. first + weights.size() - 1;
// the weights add up to 1 << 16.
struct Span {
    int first;
    std::vector<std::uint32_t> weights;
};

// A picture scaled as its rows arrive, top first, so that only two new rows
// are ever being summed: no copy of the whole picture at its own size.
class AreaScaler {
public:
    // `to` at most `from` on each side and at least 1 x 1 (it is clamped).
    AreaScaler(Size from, Size to);

    // The next row of the picture, from.width pixels 0x??RRGGBB.
    void addRow(const std::uint32_t* pixels);
    // The scaled picture, once every row has been added.
    PixelImage take() { return std::move(scaled_); }

private:
    void finishRow();

    Size from_;
    std::vector<Span> across_, down_;
    std::vector<std::uint16_t> narrowed_;  // one row across, 8 more bits a channel
    std::vector<std::uint32_t> sums_[2];   // the new rows being summed: the current one, the next
    int row_ = 0;                          // the next old row to come
    int done_ = 0;                         // the new rows finished
    PixelImage scaled_;
};

// The picture at `size`, at most its own on each side and at least 1 x 1.
PixelImage ScaleByArea(const PixelImage& picture, Size size);

}  // namespace plat::picture
