// The work of getting one picture file ready, done on the picture area's
// worker: its kind told by its first bytes, a photo decoded, turned and
// scaled to fit, a bitmap file's bytes read ahead for its loader.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/file_image.h"
#include "platform/picture/area_scale.h"
#include "platform/picture/pixel_image.h"

namespace plat::picture {

// A bitmap file larger than this is no bitmap within the budget: its
// pixels, headers and colour table.
inline constexpr std::uint64_t kLargestBitmapFile = kPictureBudget + (64 << 10);

struct Prepared {
    enum class Kind { Refused, Photo, BitmapFile };
    Kind kind = Kind::Refused;
    PixelImage photo;                     // upright and fitted inside the box
    std::vector<std::uint8_t> fileBytes;  // a bitmap file whole, for its loader
    FileIdentity identity;                // of the file as it was read
};

// The file at `hostPath`: a PNG or JPEG photo fitted inside `box`, a bitmap
// file ("BM") read whole, or refused (not a regular file, no picture, broken,
// over the budget, or the work dropped before its end). A file that is none
// of the three kinds is read no further than its first bytes.
Prepared PrepareFile(const std::string& hostPath, Size box, const std::atomic<bool>& dropped);

}  // namespace plat::picture
