// PNG files through libpng's row reader, each row scaled as it comes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/picture/area_scale.h"
#include "platform/picture/piece_reader.h"
#include "platform/picture/pixel_image.h"

namespace plat::picture {

inline constexpr std::size_t kPngSignatureSize = 8;

bool HasPngSignature(std::span<const std::uint8_t> bytes);

// The picture fitted inside `box`, its transparency drawn over black, read
// from just after its signature. A file without a gamma chunk is sRGB (16-bit
// files too); one with a gamma other than sRGB's is brought to sRGB. Nothing
// for a file libpng refuses, one that ends early or whose work is dropped,
// one larger than kLargestPixelCount, or an interlaced one whose whole
// picture (which interlacing needs) would exceed kPictureBudget, or whose
// chunks ask libpng for more than 8 MB at once. Texts and the like are passed
// over unread into memory.
std::optional<PixelImage> DecodePng(PieceReader& reader, Size box);

}  // namespace plat::picture
