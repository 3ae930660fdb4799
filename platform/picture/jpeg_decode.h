// JPEG files through libjpeg-turbo.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/picture/area_scale.h"
#include "platform/picture/exif_orientation.h"
#include "platform/picture/pixel_image.h"

namespace plat::picture {

bool HasJpegSignature(std::span<const std::uint8_t> bytes);

struct JpegPicture {
    PixelImage stored;  // as its rows are stored, before the orientation
    Orientation orientation = Orientation::Upright;
};

// The photo, decoded at the smallest of 1/1, 1/2, 1/4 and 1/8 of its size
// that still covers its size fitted inside `box` once turned upright (the
// decoder's own scaling, far cheaper than decoding all and averaging); nothing for a
// file that libjpeg refuses or warns about (cut short, corrupt data), or one
// larger than kLargestPixelCount.
std::optional<JpegPicture> DecodeJpeg(std::span<const std::uint8_t> bytes, Size box);

}  // namespace plat::picture
