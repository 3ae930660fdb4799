// PNG files through libpng.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/picture/pixel_image.h"

namespace plat::picture {

bool HasPngSignature(std::span<const std::uint8_t> bytes);

// The picture with its transparency drawn over black; nothing for a file
// libpng refuses, one that ends early, or one larger than kLargestPixelCount.
std::optional<PixelImage> DecodePng(std::span<const std::uint8_t> bytes);

}  // namespace plat::picture
