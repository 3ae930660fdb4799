#include "platform/backend/changed_parts.h"

#include <algorithm>
#include <bit>

#include "platform/gdi/same_pixels.h"

namespace plat {
namespace {

constexpr std::int64_t kBandDensity = 3;
// A row of this many runs or more goes as one part when it spans at most
// kDenseRow times their pixels.
constexpr std::size_t kDenseRuns = 8;
constexpr std::int64_t kDenseRow = 2;

struct Run {
    int left, right;
    bool operator==(const Run&) const = default;
};

// The runs of [left, right) where the two rows differ, appended to `runs`,
// joined with the last one when the gap is small.
void AddRuns(const std::uint32_t* a, const std::uint32_t* b, int left, int right, std::vector<Run>& runs) {
    for (int x = left; x < right; x += 64) {
        for (std::uint64_t bits = DifferingPixels(a + x, b + x, std::min(64, right - x)); bits;) {
            const int start = std::countr_zero(bits);
            const int length = std::countr_one(bits >> start);
            bits = length + start >= 64 ? 0 : bits & (~std::uint64_t(0) << (start + length));
            const Run run{x + start, x + start + length};
            if (!runs.empty() && run.left - runs.back().right <= kChangedRunGap)
                runs.back().right = run.right;
            else
                runs.push_back(run);
        }
    }
}

std::int64_t Width(const std::vector<Run>& runs) {
    std::int64_t width = 0;
    for (const Run& r : runs) width += r.right - r.left;
    return width;
}

// The next row joins the band when it has as many runs and the band, its
// runs widened to hold the row's, stays within kBandDensity of what the
// rows' own runs hold: a slanting trace then goes as a few rows a part, not
// one. `rows` counts the band's rows with this one.
bool Widens(std::vector<Run>& band, const std::vector<Run>& row, int rows, std::int64_t& marked) {
    if (band.size() != row.size() || band.empty()) return band == row;
    std::int64_t width = 0;
    for (std::size_t i = 0; i < band.size(); ++i) {
        const Run both{std::min(band[i].left, row[i].left), std::max(band[i].right, row[i].right)};
        if (i > 0 && both.left <= std::max(band[i - 1].right, row[i - 1].right)) return false;  // they would touch
        width += both.right - both.left;
    }
    const std::int64_t rowMarked = Width(row);
    if (width * rows > kBandDensity * (marked + rowMarked)) return false;
    for (std::size_t i = 0; i < band.size(); ++i)
        band[i] = {std::min(band[i].left, row[i].left), std::max(band[i].right, row[i].right)};
    marked += rowMarked;
    return true;
}

// Rows read this far below the one compared are fetched meanwhile: the
// picture shown was last touched a frame ago, and a thin trace's tiles
// take a few pixels from many rows, each a wait for memory.
constexpr int kFetchAhead = 2;

// AddRuns over the marked tiles of [left, right) only, or all of it. The
// same columns `aheadA` and `aheadB` pixels on (none when 0) are fetched.
void AddMarkedRuns(const std::uint32_t* a, const std::uint32_t* b, std::ptrdiff_t aheadA, std::ptrdiff_t aheadB, int y,
                   int left, int right, const TileMask* tiles, std::vector<Run>& runs) {
    if (!tiles) return AddRuns(a, b, left, right, runs);
    constexpr int kTile = TileMask::kTile;
    constexpr int kLine = 16;  // pixels a cache line
    const int tileY = y / kTile, end = (right + kTile - 1) / kTile;
    for (int tx = tiles->next(tileY, left / kTile, end); tx < end;) {
        const int stop = tiles->next(tileY, tx, end, false);
        const int from = std::max(left, tx * kTile), to = std::min(right, stop * kTile);
        if (aheadA)
            for (int x = from; x < to; x += kLine)
                __builtin_prefetch(a + aheadA + x), __builtin_prefetch(b + aheadB + x);
        AddRuns(a, b, from, to, runs);
        tx = tiles->next(tileY, stop, end);
    }
}

// Whether any tile of tile row tileY under the parts is marked.
bool AnyMarked(const TileMask& tiles, int tileY, const std::vector<PixelRect>& parts) {
    constexpr int kTile = TileMask::kTile;
    for (const PixelRect& r : parts) {
        const int end = (r.right + kTile - 1) / kTile;
        if (tiles.next(tileY, r.left / kTile, end) < end) return true;
    }
    return false;
}

}  // namespace

std::vector<PixelRect> ChangedParts(const std::uint32_t* shown, int shownPitch, const std::uint32_t* now, int nowPitch,
                                    const PixelRect& bounds, std::span<const PixelRect> damage, const TileMask* tiles) {
    std::vector<PixelRect> parts;
    for (const PixelRect& r : damage)
        if (const PixelRect c = r.intersect(bounds); !c.empty()) parts.push_back(c);
    if (parts.empty()) return {};
    std::sort(parts.begin(), parts.end(), [](const PixelRect& a, const PixelRect& b) { return a.top < b.top; });
    int bottom = 0;
    for (const PixelRect& r : parts) bottom = std::max(bottom, r.bottom);

    std::vector<PixelRect> bands;
    std::vector<Run> band, row;     // the open band's runs (from bandTop to y), this row's
    std::vector<PixelRect> active;  // the parts across row y, by left
    std::size_t next = 0;           // the first part below them
    int bandTop = parts.front().top;
    std::int64_t bandMarked = 0;  // the pixels of its rows' own runs
    const auto close = [&](int y) {
        for (const Run& run : band) bands.push_back({run.left, bandTop, run.right, y});
        band.clear();
    };
    // Rows from `y` on where nothing changed: close the band there.
    const auto skipTo = [&](int y, int to) {
        close(y);
        bandTop = to;
        return to - 1;
    };
    int checkedTileRow = -1;
    for (int y = parts.front().top; y < bottom; ++y) {
        std::erase_if(active, [y](const PixelRect& r) { return r.bottom <= y; });
        const bool added = next < parts.size() && parts[next].top <= y;
        for (; next < parts.size() && parts[next].top <= y; ++next) active.push_back(parts[next]);
        if (added)
            std::sort(active.begin(), active.end(),
                      [](const PixelRect& a, const PixelRect& b) { return a.left < b.left; });
        const int nextTop = next < parts.size() ? parts[next].top : bottom;
        if (active.empty()) {
            y = skipTo(y, nextTop);
            continue;
        }
        if (tiles && (added || y / TileMask::kTile != checkedTileRow)) {
            checkedTileRow = y / TileMask::kTile;
            if (!AnyMarked(*tiles, checkedTileRow, active)) {
                // Nothing wrote these rows' tiles until the tile row ends or a part starts.
                y = skipTo(y, std::min(nextTop, (checkedTileRow + 1) * TileMask::kTile));
                continue;
            }
        }
        row.clear();
        const std::uint32_t* before = shown + std::ptrdiff_t(y) * shownPitch;
        const std::uint32_t* after = now + std::ptrdiff_t(y) * nowPitch;
        const bool fetch = y + kFetchAhead < bottom;
        const std::ptrdiff_t aheadShown = fetch ? std::ptrdiff_t(kFetchAhead) * shownPitch : 0;
        const std::ptrdiff_t aheadNow = fetch ? std::ptrdiff_t(kFetchAhead) * nowPitch : 0;
        // Parts overlap in no pixel but may share a row: taken left to right,
        // each row's runs come out in order.
        int from = 0;
        for (const PixelRect& r : active) {
            const int left = std::max(r.left, from);
            if (left < r.right) AddMarkedRuns(before, after, aheadShown, aheadNow, y, left, r.right, tiles, row);
            from = std::max(from, r.right);
        }
        // A row thick with runs goes as one: the server takes some hundred
        // pixels in the time it takes a part (a figure wiped at once would
        // otherwise go as tens of thousands).
        if (row.size() >= kDenseRuns && row.back().right - row.front().left <= kDenseRow * Width(row))
            row = {{row.front().left, row.back().right}};
        if (Widens(band, row, y + 1 - bandTop, bandMarked)) continue;
        close(y);
        band.swap(row);
        bandTop = y;
        bandMarked = Width(band);
    }
    close(bottom);
    return bands;
}

}  // namespace plat
