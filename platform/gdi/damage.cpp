/*
 * Keeps a bounded list of changed rectangles. A new one is dropped if a part already holds it,
 * merged with a near part, or appended while there is room; otherwise it joins the part where the
 * union adds least unused area. Growing a part can bring it near others, so mergeInto runs after
 * each union, and no two parts are near each other once add returns.
 */
#include "platform/gdi/damage.h"

#include <cstdint>
#include <limits>

namespace plat {
namespace {

bool Near(const PixelRect& a, const PixelRect& b) {
    // The limit is inclusive: a right edge at 10 and a left edge at 18 count as near, 19 doesn't.
    return a.left <= b.right + Damage::kNear && b.left <= a.right + Damage::kNear &&
           a.top <= b.bottom + Damage::kNear && b.top <= a.bottom + Damage::kNear;
}

std::int64_t Area(const PixelRect& r) { return std::int64_t(r.width()) * r.height(); }

}  // namespace

PixelRect Damage::bounds() const {
    PixelRect all;
    for (const PixelRect& r : rects_) all = all.unite(r);
    return all;
}

void Damage::add(const PixelRect& r) {
    if (r.empty()) return;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        if (rects_[i].contains(r)) return;
        if (Near(rects_[i], r)) {
            rects_[i] = rects_[i].unite(r);
            mergeInto(i);
            return;
        }
    }
    if (rects_.size() < kMaxRects) {
        rects_.push_back(r);
        return;
    }
    // Full: the part joins the one it wastes least with.
    std::size_t best = 0;
    std::int64_t bestWaste = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        // Two 10 by 10 parts with a gap of 20 between them have a 40 by 10 union, a waste of 400 -
        // 200 = 200.
        const std::int64_t waste = Area(rects_[i].unite(r)) - Area(rects_[i]) - Area(r);
        if (waste < bestWaste) {
            bestWaste = waste;
            best = i;
        }
    }
    rects_[best] = rects_[best].unite(r);
    mergeInto(best);
}

void Damage::add(const Damage& other) {
    for (const PixelRect& r : other.rects_) add(r);
}

// Part i grew: it swallows every part it now nearly touches, until none is left.
void Damage::mergeInto(std::size_t i) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t j = 0; j < rects_.size(); ++j) {
            if (j == i || !Near(rects_[i], rects_[j])) continue;
            rects_[i] = rects_[i].unite(rects_[j]);
            rects_.erase(rects_.begin() + std::ptrdiff_t(j));
            // Erasing a lower index shifts part i down by one. The scan then restarts, because the
            // larger union may reach parts already passed.
            if (j < i) --i;
            merged = true;
            break;
        }
    }
}

}  // namespace plat
