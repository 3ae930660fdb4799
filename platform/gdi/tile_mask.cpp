/*
 * Keeps one bit per tile in 64-bit words, each row starting on a new word. resize sets the layout
 * that marking and searching index by, and drops earlier marks.
 */
#include "platform/gdi/tile_mask.h"

#include <algorithm>
#include <bit>

namespace plat {

void TileMask::resize(int width, int height) {
    tilesWide_ = (std::max(width, 0) + kTile - 1) / kTile;
    tilesHigh_ = (std::max(height, 0) + kTile - 1) / kTile;
    stride_ = (std::size_t(tilesWide_) + 63) / 64;
    words_.assign(stride_ * std::size_t(tilesHigh_), 0);
}

int TileMask::next(int tileY, int from, int to, bool marked) const {
    const std::uint64_t* row = words_.data() + std::size_t(tileY) * stride_;
    for (int tx = from; tx < to;) {
        std::uint64_t word = row[tx / 64];
        if (!marked) word = ~word;
        word &= ~std::uint64_t(0) << (tx % 64);  // from tx on
        // An unmarked search also sees the unused bits past the row's end as hits, so the result
        // is capped at `to`.
        if (word) return std::min(to, tx - tx % 64 + std::countr_zero(word));
        tx = tx - tx % 64 + 64;
    }
    return to;
}

void TileMask::clear() { std::fill(words_.begin(), words_.end(), 0); }

void TileMask::mark(const PixelRect& r) {
    if (r.empty()) return;
    // right and bottom are exclusive: a rectangle ending at x = 16 last touches tile 15 / 8 = 1.
    const int left = r.left / kTile, right = (r.right - 1) / kTile;
    for (int ty = r.top / kTile; ty <= (r.bottom - 1) / kTile; ++ty)
        for (int tx = left; tx <= right;) {
            if (tx % 64 == 0 && tx + 63 <= right) {  // a whole word
                words_[index(ty, tx)] = ~std::uint64_t(0);
                tx += 64;
                continue;
            }
            words_[index(ty, tx)] |= bit(tx);
            ++tx;
        }
}

}  // namespace plat
