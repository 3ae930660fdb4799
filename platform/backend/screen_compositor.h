// One picture of the layer's screen: windows composed in z-order over a
// background, with the parts that changed since the last composition. The
// SDL backend composes its full-screen window and those above it (the
// password prompt, say); the headless backend composes them all.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/gdi/surface.h"

namespace plat {

class ScreenCompositor {
public:
    // `background` shows where no window is.
    ScreenCompositor(int width, int height, std::uint32_t background);

    // Composes the views, bottom first, and returns the changed parts of the
    // screen: what the windows drew (their dirty parts, taken here) and
    // whatever a window that appeared, vanished, moved or changed order covers.
    std::vector<PixelRect> compose(std::span<const TopLevelView> bottomToTop);

    // Forgets what was shown: the next composition redraws everything.
    void reset();

    const Surface& screen() const { return screen_; }
    // The top-most composed window at a screen point, 0 when none.
    std::uint16_t windowAt(int x, int y) const;

private:
    struct Shown {
        std::uint16_t window;
        const Surface* surface;
        int surfaceWidth, surfaceHeight;
        PixelRect screen;
        bool operator==(const Shown& o) const;
    };
    static Shown ShownOf(const TopLevelView& view);
    void paint(const PixelRect& part);

    std::uint32_t background_;
    Surface screen_;
    std::vector<Shown> shown_;  // bottom first
};

// The views lend their surfaces read-only, but taking the dirty part is the
// backend's job: presenting is what makes a part clean again.
PixelRect TakeDirty(const Surface& surface);

// Merges overlapping parts and, past a handful, the lot into one box.
std::vector<PixelRect> MergeRects(std::vector<PixelRect> rects);

}  // namespace plat
