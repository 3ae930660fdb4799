// Writes a picture as the 16-colour device-independent formats the module
// carries: a .bmp file and a one-image .ico file.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/pixelart/pixel_art.h"

namespace pixelart {

// File header, 40-byte info header, 16 colours, bottom-up 4-bit rows padded
// to four bytes. See-through pixels are black.
std::vector<std::uint8_t> EncodeBitmap(const Picture& picture);

// One directory entry and one 4-bit image with its AND mask (set where the
// picture is see-through, whose colour is then black). Throws ArtError for a
// picture wider or higher than 255 pixels.
std::vector<std::uint8_t> EncodeIcon(const Picture& picture);

}  // namespace pixelart
