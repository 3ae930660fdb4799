#include "platform/backend/screen_compositor.h"

#include <algorithm>
#include <cstring>

namespace plat {
namespace {

constexpr std::size_t kMaxParts = 8;

PixelRect Offset(PixelRect r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

bool Touch(const PixelRect& a, const PixelRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

ScreenCompositor::ScreenCompositor(int width, int height, std::uint32_t background)
    : background_(background), screen_(width, height) {
    paint(screen_.bounds());
}

PixelRect TakeDirty(const Surface& surface) { return const_cast<Surface&>(surface).takeDirty(); }

std::vector<PixelRect> MergeRects(std::vector<PixelRect> rects) {
    std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size() && !merged; ++j)
                if (Touch(rects[i], rects[j])) {
                    rects[i] = rects[i].unite(rects[j]);
                    rects.erase(rects.begin() + std::ptrdiff_t(j));
                    merged = true;
                }
    }
    if (rects.size() > kMaxParts) {
        PixelRect all;
        for (const PixelRect& r : rects) all = all.unite(r);
        rects.assign(1, all);
    }
    return rects;
}

bool ScreenCompositor::Shown::operator==(const Shown& o) const {
    return window == o.window && surface == o.surface && surfaceWidth == o.surfaceWidth &&
           surfaceHeight == o.surfaceHeight && screen.left == o.screen.left && screen.top == o.screen.top &&
           screen.right == o.screen.right && screen.bottom == o.screen.bottom;
}

ScreenCompositor::Shown ScreenCompositor::ShownOf(const TopLevelView& view) {
    const Surface* s = view.surface;
    return {view.window, s, s ? s->width() : 0, s ? s->height() : 0, view.screen};
}

std::vector<PixelRect> ScreenCompositor::compose(std::span<const TopLevelView> bottomToTop) {
    std::vector<Shown> now;
    now.reserve(bottomToTop.size());
    for (const TopLevelView& view : bottomToTop) now.push_back(ShownOf(view));

    std::vector<PixelRect> parts;
    const bool sameOrder = std::equal(now.begin(), now.end(), shown_.begin(), shown_.end(),
                                      [](const Shown& a, const Shown& b) { return a.window == b.window; });
    for (const Shown& old : shown_) {
        const bool kept = sameOrder && std::find(now.begin(), now.end(), old) != now.end();
        if (!kept) parts.push_back(old.screen);
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
        const bool kept = sameOrder && now[i] == shown_[i];
        if (!kept) parts.push_back(now[i].screen);
        if (const Surface* s = bottomToTop[i].surface)
            parts.push_back(Offset(TakeDirty(*s), now[i].screen.left, now[i].screen.top));
    }
    shown_ = std::move(now);
    for (PixelRect& r : parts) r = r.intersect(screen_.bounds());
    parts = MergeRects(std::move(parts));
    for (const PixelRect& r : parts) paint(r);
    return parts;
}

void ScreenCompositor::paint(const PixelRect& part) {
    for (int y = part.top; y < part.bottom; ++y) std::fill_n(screen_.row(y) + part.left, part.width(), background_);
    for (const Shown& w : shown_) {
        if (!w.surface) continue;
        const PixelRect placed{w.screen.left, w.screen.top, w.screen.left + std::min(w.screen.width(), w.surfaceWidth),
                               w.screen.top + std::min(w.screen.height(), w.surfaceHeight)};
        const PixelRect r = placed.intersect(part);
        for (int y = r.top; y < r.bottom; ++y)
            std::memcpy(screen_.row(y) + r.left, w.surface->row(y - w.screen.top) + (r.left - w.screen.left),
                        std::size_t(r.width()) * sizeof(std::uint32_t));
    }
}

void ScreenCompositor::reset() {
    shown_.clear();
    paint(screen_.bounds());
}

std::uint16_t ScreenCompositor::windowAt(int x, int y) const {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        const PixelRect& r = it->screen;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return it->window;
    }
    return 0;
}

}  // namespace plat
