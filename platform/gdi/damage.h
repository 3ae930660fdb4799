// The parts of a surface that changed: a short list of rectangles. Drawing
// at opposite corners stays two small parts, not the screen between them;
// parts that overlap or nearly touch become one, and past a limit a new part
// joins the one whose union with it wastes least.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gdi/pixel_rect.h"

namespace plat {

class Damage {
public:
    static constexpr std::size_t kMaxRects = 16;
    static constexpr int kNear = 8;  // parts this close (each way) are merged

    void add(const PixelRect& r);
    void add(const Damage& other);
    void clear() { rects_.clear(); }

    bool empty() const { return rects_.empty(); }
    const std::vector<PixelRect>& rects() const { return rects_; }
    PixelRect bounds() const;  // smallest rectangle holding every part

private:
    void mergeInto(std::size_t i);

    std::vector<PixelRect> rects_;  // none empty
};

}  // namespace plat
