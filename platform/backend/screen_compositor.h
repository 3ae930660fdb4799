// The layer's screen: windows composed in z-order over a background, with
// the parts that changed since the last composition. The SDL backend composes
// its full-screen window and those above it (the password prompt, say); the
// headless backend composes them all. The picture is drawn straight from the
// windows' surfaces onto the real one, enlarged on the way, without a copy
// of the whole screen in between.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/pixel_scaler.h"
#include "platform/gdi/surface.h"

namespace plat {

class ScreenCompositor {
public:
    // `background` shows where no window is.
    ScreenCompositor(int width, int height, std::uint32_t background);

    PixelRect bounds() const { return {0, 0, width_, height_}; }

    // Takes the views, bottom first, and returns the changed parts of the
    // screen: what the windows drew (their dirty parts, taken here) and
    // whatever a window that appeared, vanished, moved or changed order covers.
    std::vector<PixelRect> compose(std::span<const TopLevelView> bottomToTop);

    // Draws `part` of the screen as last composed onto `target`; gives back
    // the real pixels written. The surfaces must still be those composed.
    PixelRect paint(const PixelRect& part, const ScreenTarget& target) const;

    // Forgets what was shown: the next composition redraws everything.
    void reset() { shown_.clear(); }

    // The top-most composed window at a screen point, 0 when none.
    std::uint16_t windowAt(int x, int y) const;

private:
    struct Shown {
        std::uint16_t window;
        const Surface* surface;
        int surfaceWidth, surfaceHeight;
        PixelRect screen;
        bool operator==(const Shown& o) const;
        PixelRect placed() const;  // the part of the screen its surface covers
    };
    static Shown ShownOf(const TopLevelView& view);

    int width_, height_;
    std::uint32_t background_;
    std::vector<Shown> shown_;  // bottom first
};

// The views lend their surfaces read-only, but taking the dirty parts is the
// backend's job: presenting is what makes a part clean again.
Damage TakeDamage(const Surface& surface);

// Merges parts that overlap or nearly touch and bounds their count (Damage).
std::vector<PixelRect> MergeRects(std::vector<PixelRect> rects);

}  // namespace plat
