#include "platform/gdi/surface.h"

#include <algorithm>

namespace plat {

PixelRect PixelRect::intersect(const PixelRect& o) const {
    PixelRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    return r.empty() ? PixelRect{} : r;
}

PixelRect PixelRect::unite(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

Surface::Surface(int width, int height) { resize(width, height); }

void Surface::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(std::size_t(width_) * std::size_t(height_), 0);
    dirty_ = bounds();
}

void Surface::markDirty(const PixelRect& r) { dirty_ = dirty_.unite(r.intersect(bounds())); }

PixelRect Surface::takeDirty() {
    PixelRect r = dirty_;
    dirty_ = {};
    return r;
}

}  // namespace plat
