// An icon group resource: the images of one icon, each a resource of type
// RT_ICON named by number, as the resource compiler writes it from an .ico file.
//
// Layout, little-endian: WORD 0, WORD 1, WORD count, then per image BYTE
// width, height, colourCount, reserved, WORD planes, bitCount, DWORD bytes,
// WORD id (14 bytes). Nothing may follow. Each image is an icon file's image
// as it is: a BITMAPINFOHEADER of doubled height, the colours, the XOR and the
// AND mask.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/types.h"

namespace plat {

struct IconGroupEntry {
    BYTE width = 0, height = 0, colourCount = 0, reserved = 0;
    WORD planes = 0, bitCount = 0;
    DWORD bytes = 0;
    WORD id = 0;  // the RT_ICON resource holding the image

    friend bool operator==(const IconGroupEntry&, const IconGroupEntry&) = default;
};

// Nothing for data that is truncated, has bytes after the last entry, or a wrong header.
std::optional<std::vector<IconGroupEntry>> ParseIconGroup(std::span<const unsigned char> data);

std::vector<unsigned char> SerializeIconGroup(const std::vector<IconGroupEntry>& entries);

}  // namespace plat
