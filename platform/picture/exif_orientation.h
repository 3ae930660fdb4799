// The orientation tag of a JPEG photo's EXIF block.
#pragma once

#include <cstdint>
#include <span>

#include "platform/picture/pixel_image.h"

namespace plat::picture {

// EXIF's orientations: how the stored rows are to be turned to be seen upright.
enum class Orientation : std::uint16_t {
    Upright = 1,
    Mirrored = 2,
    UpsideDown = 3,
    MirroredUpsideDown = 4,
    Transposed = 5,   // mirrored, then turned a quarter anticlockwise
    TurnedRight = 6,  // to be turned a quarter clockwise
    Transversed = 7,  // mirrored, then turned a quarter clockwise
    TurnedLeft = 8,   // to be turned a quarter anticlockwise
};

// The tag of IFD0 in an APP1 segment's data ("Exif\0\0" and a TIFF block);
// Upright when there is none or it cannot be read.
Orientation ExifOrientation(std::span<const std::uint8_t> app1);

// Whether the orientation swaps width and height.
bool SwapsSides(Orientation orientation);

// The picture as it is to be seen.
PixelImage Orient(const PixelImage& stored, Orientation orientation);

}  // namespace plat::picture
