// A rectangle of 32-bit pixels (0x00RRGGBB) that drawing goes to: a bitmap's
// pixels or a top-level window's picture. It remembers the part that changed
// since the backend last presented it.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    PixelRect intersect(const PixelRect& o) const;
    PixelRect unite(const PixelRect& o) const;  // smallest rectangle holding both
};

class Surface {
public:
    Surface() = default;
    Surface(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t* row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const std::uint32_t* row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    std::uint32_t* data() { return pixels_.data(); }
    const std::uint32_t* data() const { return pixels_.data(); }
    PixelRect bounds() const { return {0, 0, width_, height_}; }

    // Changed since the last takeDirty(); clipped to the bounds.
    void markDirty(const PixelRect& r);
    void markAllDirty() { markDirty(bounds()); }
    const PixelRect& dirty() const { return dirty_; }
    PixelRect takeDirty();

    void resize(int width, int height);  // content becomes black

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
    PixelRect dirty_;
};

}  // namespace plat
