#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/same_pixels.h"

using namespace plat::gdi;
using plat::Damage;
using plat::PixelRect;
using plat::Surface;
using plat::TileMask;

namespace {

// A destination rectangle and a source rectangle, both in surface pixels,
// before any clipping. 64 bits: the coordinates come in as any int.
struct Box {
    std::int64_t left, top, width, height;
};

Box OnSurface(const DrawTarget& t, int x, int y, int width, int height) {
    return {std::int64_t(x) + t.originX, std::int64_t(y) + t.originY, width, height};
}

// Column (or row) i of the destination reads source column `from + i * span / length`:
// pixels repeat when enlarging and are sampled when shrinking.
std::int64_t SourceIndex(std::int64_t i, std::int64_t from, std::int64_t span, std::int64_t length) {
    return from + i * span / length;
}

// The destination indexes in [first, last) of a box side whose source
// falls inside [lo, hi), clipped to the destination's [dLo, dHi) too.
bool VisibleRange(std::int64_t dest, std::int64_t length, std::int64_t dLo, std::int64_t dHi, std::int64_t src,
                  std::int64_t span, std::int64_t lo, std::int64_t hi, std::int64_t& first, std::int64_t& last) {
    first = std::max<std::int64_t>(0, dLo - dest);
    last = std::min<std::int64_t>(length, dHi - dest);
    if (span == length) {  // one to one: plain translation
        first = std::max(first, lo - src);
        last = std::min(last, hi - src);
    } else {
        while (first < last && SourceIndex(first, src, span, length) < lo) ++first;
        while (first < last && SourceIndex(last - 1, src, span, length) >= hi) --last;
    }
    return first < last;
}

void CombineRow(std::uint32_t* dst, const std::uint32_t* src, int count, DWORD rop) {
    if (rop == SRCCOPY) {
        std::memmove(dst, src, std::size_t(count) * sizeof *dst);
    } else if (std::less<const std::uint32_t*>()(
                   src, dst)) {  // SRCPAINT, back to front so an overlap reads the source unchanged
        for (int i = count; i-- > 0;) dst[i] |= src[i];
    } else {
        for (int i = 0; i < count; ++i) dst[i] |= src[i];
    }
}

// Marks the tiles of dst's row y that hold a pixel set in `differ`, whose
// bit 0 is column x.
void MarkDifferingTiles(Surface& dst, int x, int y, std::uint64_t differ) {
    while (differ) {
        const int column = x + std::countr_zero(differ);
        dst.markTileOf(column, y);
        const int past = (column / TileMask::kTile + 1) * TileMask::kTile - x;  // the next tile's first bit
        differ = past >= 64 ? 0 : differ & (~std::uint64_t(0) << past);
    }
}

// Copies what differs in the rows of `area`, 64 pixels at a time by which of
// them differ, marks the tiles that differ and adds what it wrote to
// `written`, rows that follow on as one box. A wide row that is equal is
// passed over with memcmp.
void CopyChangedRows(Surface& dst, const PixelRect& area, const Surface& src, int srcLeft, int srcTop,
                     Damage& written) {
    constexpr int kSpan = 64;
    const int width = area.width();
    PixelRect box;
    for (int row = 0; row < area.height(); ++row) {
        const int y = area.top + row;
        std::uint32_t* to = dst.row(y) + area.left;
        const std::uint32_t* from = src.row(srcTop + row) + srcLeft;
        if (width > kSpan && std::memcmp(to, from, std::size_t(width) * sizeof *to) == 0) continue;
        int first = width, last = 0;
        for (int x = 0; x < width; x += kSpan) {
            const std::uint64_t differ = plat::DifferingPixels(to + x, from + x, std::min(kSpan, width - x));
            if (!differ) continue;
            const int lo = x + std::countr_zero(differ), hi = x + kSpan - std::countl_zero(differ);
            MarkDifferingTiles(dst, area.left + x, y, differ);
            std::memcpy(to + lo, from + lo, std::size_t(hi - lo) * sizeof *to);
            first = std::min(first, lo);
            last = hi;
        }
        if (first >= last) continue;
        const PixelRect line{area.left + first, y, area.left + last, y + 1};
        if (!box.empty() && box.bottom == y && line.left <= box.right + Damage::kNear &&
            box.left <= line.right + Damage::kNear) {
            box = box.unite(line);
        } else {
            written.add(box);
            box = line;
        }
    }
    written.add(box);
}

// The parts of `a` outside `b`: bands above and below it, and pieces left
// and right of it.
std::vector<PixelRect> Outside(const PixelRect& a, const PixelRect& b) {
    const PixelRect inner = a.intersect(b);
    if (inner.empty()) return {a};
    std::vector<PixelRect> parts;
    const auto add = [&](const PixelRect& r) {
        if (!r.empty()) parts.push_back(r);
    };
    add({a.left, a.top, a.right, inner.top});
    add({a.left, inner.top, inner.left, inner.bottom});
    add({inner.right, inner.top, a.right, inner.bottom});
    add({a.left, inner.bottom, a.right, a.bottom});
    return parts;
}

// A plain copy between two surfaces writes only the pixels that differ and
// marks only those, so a scene that copies its whole back buffer to the
// screen every frame has only what really changed presented. When the
// destination got a copy from the same source at the same offset last time
// and nothing else wrote it since, what that copy covered can differ only
// where the source changed since: there just that is compared, and all of
// the rest (a reveal that grows a strip a frame compares the strip).
void CopyBetween(Surface& dst, const PixelRect& area, const Surface& src, int srcLeft, int srcTop) {
    const auto& last = dst.received();
    const Damage* changed = src.changedFor(dst.id());
    const int dx = area.left - srcLeft, dy = area.top - srcTop;
    const bool inStep = changed && last && last->source == src.id() && last->area.left - last->sourceLeft == dx &&
                        last->area.top - last->sourceTop == dy && last->writes == dst.writes();
    Damage written;
    if (inStep) {
        const PixelRect known = area.intersect(last->area);
        for (const PixelRect& r : changed->rects()) {
            const PixelRect part = PixelRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}.intersect(known);
            if (!part.empty()) CopyChangedRows(dst, part, src, part.left - dx, part.top - dy, written);
        }
        for (const PixelRect& part : Outside(area, last->area))
            CopyChangedRows(dst, part, src, part.left - dx, part.top - dy, written);
    } else {
        CopyChangedRows(dst, area, src, srcLeft, srcTop, written);
    }
    for (const PixelRect& r : written.rects()) dst.markDirtyAround(r);
    src.watchFor(dst.id());
    dst.setReceived({src.id(), area, srcLeft, srcTop, dst.writes()});
}

// Same size: row by row, bottom up when the copy moves down within one
// surface. Marks what it wrote.
void CopyRows(Surface& dst, const PixelRect& area, const Surface& src, int srcLeft, int srcTop, DWORD rop) {
    if (rop == SRCCOPY && &dst != &src) return CopyBetween(dst, area, src, srcLeft, srcTop);
    bool bottomUp = &dst == &src && area.top > srcTop;
    for (int i = 0; i < area.height(); ++i) {
        int row = bottomUp ? area.height() - 1 - i : i;
        CombineRow(dst.row(area.top + row) + area.left, src.row(srcTop + row) + srcLeft, area.width(), rop);
    }
    dst.markDirty(area);
}

BOOL Blit(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sx, int sy, int sw, int sh,
          DWORD rop) {
    DeviceContext* destDc = FindDc(destHandle);
    DeviceContext* sourceDc = FindDc(sourceHandle);
    if (!destDc || !sourceDc || (rop != SRCCOPY && rop != SRCPAINT)) return FALSE;
    if (width < 0 || height < 0 || sw < 0 || sh < 0) return FALSE;
    auto dest = TargetOf(*destDc);
    auto source = TargetOf(*sourceDc);
    if (!dest || !source) return FALSE;
    if (width == 0 || height == 0 || sw == 0 || sh == 0) return TRUE;

    Box d = OnSurface(*dest, x, y, width, height);
    Box s = OnSurface(*source, sx, sy, sw, sh);
    std::int64_t c0, c1, r0, r1;
    if (!VisibleRange(d.left, d.width, dest->clip.left, dest->clip.right, s.left, s.width, source->clip.left,
                      source->clip.right, c0, c1) ||
        !VisibleRange(d.top, d.height, dest->clip.top, dest->clip.bottom, s.top, s.height, source->clip.top,
                      source->clip.bottom, r0, r1))
        return TRUE;
    PixelRect area{int(d.left + c0), int(d.top + r0), int(d.left + c1), int(d.top + r1)};
    Surface& to = *dest->surface;
    const Surface& from = *source->surface;

    if (s.width == d.width && s.height == d.height) {
        CopyRows(to, area, from, int(s.left + c0), int(s.top + r0), rop);
        return TRUE;
    }
    std::vector<int> columns(std::size_t(c1 - c0));
    for (std::int64_t c = c0; c < c1; ++c) columns[std::size_t(c - c0)] = int(SourceIndex(c, s.left, s.width, d.width));
    // Within one surface the rows read must not already be written: read from a copy.
    Surface snapshot;
    const Surface* read = &from;
    int rowShift = 0;
    if (&to == &from) {
        int top = int(SourceIndex(r0, s.top, s.height, d.height));
        int bottom = int(SourceIndex(r1 - 1, s.top, s.height, d.height)) + 1;
        snapshot.resize(from.width(), bottom - top);
        std::memcpy(snapshot.data(), from.row(top), std::size_t(from.width()) * std::size_t(bottom - top) * 4);
        read = &snapshot;
        rowShift = top;
    }
    for (std::int64_t r = r0; r < r1; ++r) {
        const std::uint32_t* in = read->row(int(SourceIndex(r, s.top, s.height, d.height)) - rowShift);
        std::uint32_t* out = to.row(int(d.top + r)) + area.left;
        if (rop == SRCCOPY)
            for (std::size_t i = 0; i < columns.size(); ++i) out[i] = in[columns[i]];
        else
            for (std::size_t i = 0; i < columns.size(); ++i) out[i] |= in[columns[i]];
    }
    to.markDirty(area);
    return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    return Blit(dest, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

// Negative sizes (mirroring) are refused.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, DWORD rop) {
    return Blit(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop);
}
