// A rectangle of pixels, right and bottom edges excluded.
#pragma once

namespace plat {

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    PixelRect intersect(const PixelRect& o) const;
    PixelRect unite(const PixelRect& o) const;  // smallest rectangle holding both
    bool contains(const PixelRect& o) const {
        return o.empty() || (left <= o.left && top <= o.top && o.right <= right && o.bottom <= bottom);
    }
    bool operator==(const PixelRect&) const = default;
};

}  // namespace plat
