// Which 8 x 8 tiles of a surface were written: a finer record than the
// damage's few rectangles, for finding what changed without reading the
// whole of them. A thin trace marks the tiles it crosses.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/pixel_rect.h"

namespace plat {

class TileMask {
public:
    static constexpr int kTile = 8;

    void resize(int width, int height);
    void clear();
    void mark(const PixelRect& r);  // r lies within the surface
    void markPixel(int x, int y) { words_[index(y / kTile, x / kTile)] |= bit(x / kTile); }
    bool marked(int tileX, int tileY) const { return words_[index(tileY, tileX)] & bit(tileX); }
    // The first tile of row tileY from `from` on, below `to`, that is marked
    // (or, with `marked` false, unmarked); `to` when there is none.
    int next(int tileY, int from, int to, bool marked = true) const;
    int tilesWide() const { return tilesWide_; }
    int tilesHigh() const { return tilesHigh_; }

private:
    std::size_t index(int tileY, int tileX) const { return std::size_t(tileY) * stride_ + std::size_t(tileX) / 64; }
    static std::uint64_t bit(int tileX) { return std::uint64_t(1) << (tileX % 64); }

    int tilesWide_ = 0, tilesHigh_ = 0;
    std::size_t stride_ = 0;  // words a row of tiles
    std::vector<std::uint64_t> words_;
};

}  // namespace plat
