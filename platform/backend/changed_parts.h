// What of a frame's damage really changed on the screen: the damage says
// where a window was written, which for a thin trace is a box around it;
// held against the picture the screen shows, it becomes the runs of pixels
// that differ, which is what is worth sending.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi/pixel_rect.h"
#include "platform/gdi/surface.h"

namespace plat {

// Runs on one row closer than this are sent as one: a part costs the
// server more than a few pixels do.
inline constexpr int kChangedRunGap = 8;

// Parts that hold every pixel inside `damage` (cut to `bounds`) where the
// picture `now` differs from the picture `shown` (each `...Pitch` pixels a
// row), and few others (gaps within a row, a band's widening), as YX-banded
// rectangles: sorted by top, then left; rows of as many runs make
// one band while it stays dense (a slanting trace goes a few rows a part);
// bands never overlap, nor do the rectangles of a band. An X server takes
// such a list as a clip without sorting it.
// With `tiles` (of `now`'s size), only the marked tiles are read.
std::vector<PixelRect> ChangedParts(const std::uint32_t* shown, int shownPitch, const std::uint32_t* now, int nowPitch,
                                    const PixelRect& bounds, std::span<const PixelRect> damage,
                                    const TileMask* tiles = nullptr);

inline std::vector<PixelRect> ChangedParts(const std::uint32_t* shown, int shownPitch, const Surface& now,
                                           std::span<const PixelRect> damage, const TileMask* tiles = nullptr) {
    return ChangedParts(shown, shownPitch, now.data(), now.width(), now.bounds(), damage, tiles);
}

}  // namespace plat
