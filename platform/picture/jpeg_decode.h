// JPEG files through libjpeg-turbo, decoded at the library's own scale
// nearest the screen and averaged down from there as the rows come.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/picture/area_scale.h"
#include "platform/picture/piece_reader.h"
#include "platform/picture/pixel_image.h"

namespace plat::picture {

bool HasJpegSignature(std::span<const std::uint8_t> bytes);

// The photo upright and fitted inside `box`, read from the start of the
// file given in `head` onwards (the bytes already read) and then from the
// reader. It is decoded at the smallest of the library's scales, n/8 of its
// size, that still covers the fitted size, then averaged down. CMYK and YCCK
// photos (Adobe's, whose inks are stored inverted) come out in their RGB
// colours. Nothing for a file libjpeg refuses or warns about (cut short,
// corrupt data), one whose work is dropped, one larger than
// kLargestPixelCount, or one whose decoding needs more than twice
// kPictureBudget (a progressive photo keeps all of its coefficients).
std::optional<PixelImage> DecodeJpeg(std::span<const std::uint8_t> head, PieceReader& reader, Size box);

}  // namespace plat::picture
