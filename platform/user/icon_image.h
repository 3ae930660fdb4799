// Icon pictures: an icon group's directory and the images it names, as the
// resource compiler stores an .ico file (a group resource, and each image a
// device-independent bitmap of doubled height: colours, then the AND mask).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/types.h"

namespace plat::user {

struct IconImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first
    std::vector<std::uint8_t> opaque;   // 1 where the icon covers what is beneath
};

// The resource number of the group's image that suits a 32 x 32 icon best:
// that size if there is one, else the nearest; the most colours among equals.
std::optional<WORD> ChooseIconFromGroup(std::span<const std::uint8_t> group);

// 1, 4, 8, 24 and 32 bits per pixel, uncompressed. 32-bit images with an
// alpha channel take their shape from it. Nothing for anything else or for
// data too short for what its header claims.
std::optional<IconImage> DecodeIconImage(std::span<const std::uint8_t> image);

}  // namespace plat::user
