#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/device_context.h"

using namespace plat::gdi;

namespace {

// Products of two coordinate spans need more than 64 bits.
using Wide = __int128;

Wide FloorDiv(Wide a, Wide b) {  // b > 0
    Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
Wide CeilDiv(Wide a, Wide b) { return -FloorDiv(-a, b); }

// One axis of a line: the coordinate at step t is start + sign * offset(t).
struct Axis {
    std::int64_t start, sign;
};

// The steps t whose coordinate start + sign * offset lies in [lo, hi), given
// the offsets that keep it there: offset in [first, last].
void OffsetRange(const Axis& a, std::int64_t lo, std::int64_t hi, std::int64_t& first, std::int64_t& last) {
    if (a.sign > 0) {
        first = lo - a.start;
        last = hi - 1 - a.start;
    } else {
        first = a.start - (hi - 1);
        last = a.start - lo;
    }
}

// Bresenham over t = 0 .. n-1 (the end point is not drawn): the major axis
// moves one pixel per step, the minor one by round(t * minorSpan / n), ties
// upwards. The visible steps are worked out first, so the slope never
// changes when the line is clipped and a line of huge coordinates costs no
// more than its visible part.
void DrawLine(plat::Surface& surface, const plat::PixelRect& clip, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1, std::uint32_t pixel) {
    std::int64_t dx = x1 - x0, dy = y1 - y0;
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    std::int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
    std::int64_t m = xMajor ? std::llabs(dy) : std::llabs(dx);
    if (n == 0 || clip.empty()) return;
    Axis major{xMajor ? x0 : y0, (xMajor ? dx : dy) > 0 ? 1 : -1};
    Axis minor{xMajor ? y0 : x0, (xMajor ? dy : dx) > 0 ? 1 : -1};
    std::int64_t majorLo = xMajor ? clip.left : clip.top, majorHi = xMajor ? clip.right : clip.bottom;
    std::int64_t minorLo = xMajor ? clip.top : clip.left, minorHi = xMajor ? clip.bottom : clip.right;

    std::int64_t tFirst, tLast;
    OffsetRange(major, majorLo, majorHi, tFirst, tLast);
    tFirst = std::max<std::int64_t>(tFirst, 0);
    tLast = std::min(tLast, n - 1);

    // offset(t) = floor((2 t m + n) / 2n); keep it within [oFirst, oLast].
    std::int64_t oFirst, oLast;
    OffsetRange(minor, minorLo, minorHi, oFirst, oLast);
    if (m == 0) {
        if (oFirst > 0 || oLast < 0) return;
    } else {
        Wide twoM = Wide(2) * m;
        tFirst =
            std::max<std::int64_t>(tFirst, std::int64_t(std::max<Wide>(CeilDiv(Wide(2) * oFirst * n - n, twoM), -1)));
        tLast = std::min<std::int64_t>(tLast,
                                       std::int64_t(std::min<Wide>(CeilDiv((Wide(2) * oLast + 1) * n, twoM) - 1, n)));
    }
    if (tFirst > tLast) return;

    Wide num = Wide(2) * tFirst * m + n;
    std::int64_t offset = std::int64_t(num / (Wide(2) * n));
    std::int64_t rest = std::int64_t(num % (Wide(2) * n));
    std::int64_t majorPos = major.start + major.sign * tFirst;
    std::int64_t minorPos = minor.start + minor.sign * offset;
    auto plot = [&](std::int64_t a, std::int64_t b) {
        std::int64_t x = xMajor ? a : b, y = xMajor ? b : a;
        surface.row(int(y))[x] = pixel;
        surface.markTileOf(int(x), int(y));
    };
    std::int64_t startX = xMajor ? majorPos : minorPos, startY = xMajor ? minorPos : majorPos;
    for (std::int64_t t = tFirst;; ++t) {
        plot(majorPos, minorPos);
        if (t == tLast) break;
        majorPos += major.sign;
        rest += 2 * m;
        if (rest >= 2 * n) {
            rest -= 2 * n;
            minorPos += minor.sign;
        }
    }
    std::int64_t endX = xMajor ? majorPos : minorPos, endY = xMajor ? minorPos : majorPos;
    surface.markDirtyAround({int(std::min(startX, endX)), int(std::min(startY, endY)), int(std::max(startX, endX)) + 1,
                             int(std::max(startY, endY)) + 1});
}

}  // namespace

BOOL LineTo(HDC handle, int x, int y) {
    DeviceContext* dc = FindDc(handle);
    if (!dc) return FALSE;
    std::int64_t x0 = dc->posX, y0 = dc->posY;
    dc->posX = x;
    dc->posY = y;
    const PenObject* pen = Pens().get(dc->pen.value);
    auto target = TargetOf(*dc);
    if (!pen || pen->style == PS_NULL || !target) return TRUE;
    DrawLine(*target->surface, target->clip, x0 + target->originX, y0 + target->originY,
             std::int64_t(x) + target->originX, std::int64_t(y) + target->originY, ResolvePixel(dc, pen->colour));
    return TRUE;
}
