// Making a picture smaller by averaging areas: each new pixel is the mean of
// the part of the picture it covers, partly covered pixels counted in part.
#pragma once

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

// The picture at `size`, at most its own on each side and at least 1 x 1.
PixelImage ScaleByArea(const PixelImage& picture, Size size);

}  // namespace plat::picture
