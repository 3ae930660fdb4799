/*
 * Keeps a snapshot of the windows last shown and works out from it what must be redrawn. compose
 * compares the new views with the snapshot, adds what the windows drew themselves and then
 * replaces the snapshot; paint and windowAt read it afterwards. The snapshot holds pointers to
 * surfaces, not copies, so these must outlive any paint that follows.
 */
#include "platform/backend/screen_compositor.h"

#include <algorithm>

namespace plat {
namespace {

PixelRect Offset(PixelRect r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace

ScreenCompositor::ScreenCompositor(int width, int height, std::uint32_t background)
    : width_(width), height_(height), background_(background) {}

Damage TakeDamage(const Surface& surface) { return const_cast<Surface&>(surface).takeDamage(); }

std::vector<PixelRect> MergeRects(std::vector<PixelRect> rects) {
    Damage merged;
    for (const PixelRect& r : rects) merged.add(r);
    return merged.rects();
}

// The surface's size counts too, so a surface resized at the same address has its window redrawn
// whole.
bool ScreenCompositor::Shown::operator==(const Shown& o) const {
    return window == o.window && surface == o.surface && surfaceWidth == o.surfaceWidth &&
           surfaceHeight == o.surfaceHeight && screen == o.screen;
}

// The smaller of window and surface on each axis: a window 200 wide at left 10 with a surface 150
// wide covers 10 to 160.
PixelRect ScreenCompositor::Shown::placed() const {
    if (!surface) return {};
    return {screen.left, screen.top, screen.left + std::min(screen.width(), surfaceWidth),
            screen.top + std::min(screen.height(), surfaceHeight)};
}

ScreenCompositor::Shown ScreenCompositor::ShownOf(const TopLevelView& view) {
    const Surface* s = view.surface;
    return {view.window, s, s ? s->width() : 0, s ? s->height() : 0, view.screen};
}

std::vector<PixelRect> ScreenCompositor::compose(std::span<const TopLevelView> bottomToTop) {
    std::vector<Shown> now;
    now.reserve(bottomToTop.size());
    for (const TopLevelView& view : bottomToTop) now.push_back(ShownOf(view));

    Damage parts;
    const auto add = [&](const PixelRect& r) { parts.add(r.intersect(bounds())); };
    // Compares handles and count only; when they differ, every old and new rectangle is redrawn.
    const bool sameOrder = std::equal(now.begin(), now.end(), shown_.begin(), shown_.end(),
                                      [](const Shown& a, const Shown& b) { return a.window == b.window; });
    // Old places are added as well as new ones: a window moved from 10..110 to 30..130 uncovers
    // 10..30, which must show what lies beneath.
    for (const Shown& old : shown_) {
        const bool kept = sameOrder && std::find(now.begin(), now.end(), old) != now.end();
        if (!kept) add(old.screen);
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
        const bool kept = sameOrder && now[i] == shown_[i];
        if (!kept) add(now[i].screen);
        if (const Surface* s = bottomToTop[i].surface) {
            // Taken even when the whole window was just added, or the same drawing would be
            // reported again at the next composition.
            const Damage drawn = TakeDamage(*s);
            for (const PixelRect& r : drawn.rects()) add(Offset(r, now[i].screen.left, now[i].screen.top));
        }
    }
    // Replaced only after both loops, which still compare against the old snapshot.
    shown_ = std::move(now);
    return parts.rects();
}

PixelRect ScreenCompositor::paint(const PixelRect& screenPart, const ScreenTarget& t) const {
    const PixelRect part = screenPart.intersect(bounds());
    // Drawing starts at the top-most window that covers the part whole; only
    // where none does, the background goes under.
    auto from = shown_.end();
    while (from != shown_.begin() && !std::prev(from)->placed().contains(part)) --from;
    // The walk stops one past the covering window, hence the step back. If the middle of three
    // windows covers the part, it stops at the top one and --from returns to the middle; at begin
    // nothing covers it.
    if (from == shown_.begin())
        FillScaled(part, t.picture, t.offsetX, t.offsetY, t.scale, background_ | t.orBits);
    else
        --from;
    for (auto w = from; w != shown_.end(); ++w) {
        const PixelRect r = w->placed().intersect(part);
        // This also passes over windows without a surface, whose placed() is empty, before the
        // pointer is used below.
        if (r.empty()) continue;
        // The part moves into surface coordinates and the offset makes up for it: with t.offsetX
        // 0, a window at left 10 and scale 2 gets offset -20, so real x 20 shows surface column 0.
        BlowUp(*w->surface, Offset(r, -w->screen.left, -w->screen.top), t.picture, t.offsetX - w->screen.left * t.scale,
               t.offsetY - w->screen.top * t.scale, t.scale, t.orBits);
    }
    return RealRectOf(part, t.picture, t.offsetX, t.offsetY, t.scale);
}

// Searches from the top down by the window's full rectangle, even where its surface is smaller;
// right and bottom edges lie outside.
std::uint16_t ScreenCompositor::windowAt(int x, int y) const {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        const PixelRect& r = it->screen;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return it->window;
    }
    return 0;
}

}  // namespace plat
