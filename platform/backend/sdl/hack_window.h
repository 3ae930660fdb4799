// The window hack mode shows the layer's screen in: an X window of a
// daemon's, the root or an X preview window (x_target_window.h), or a
// preview window through SDL where the display has no X (sdl_preview_window.h).
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "platform/backend/pixel_scaler.h"
#include "platform/gdi/surface.h"

namespace plat::sdl {

class HackWindow {
public:
    virtual ~HackWindow() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    // What the display said since the last call.
    struct News {
        bool resized = false;  // width() and height() changed; the picture is new and black
        bool ended = false;    // the window is gone, or its desktop asks to close it
    };
    virtual News take() = 0;

    // Draws a part of the layer's picture onto the target and gives back the
    // real pixels it wrote.
    using Painter = std::function<PixelRect(const PixelRect& part, const ScreenTarget& target)>;

    // Shows `parts` of a layer picture of `bounds` that `paint` draws, each
    // layer pixel `scale` real pixels across and down from the window's corner.
    // `tiles`, when given, are those of a picture as large as the window, shown
    // unenlarged, that were written since the last present: only they can differ.
    virtual void present(const PixelRect& bounds, std::span<const PixelRect> parts, int scale, const Painter& paint,
                         const TileMask* tiles) = 0;

    // Returns when the display may have news, `signalFd` (when not -1) is
    // readable, or `timeoutMs` (-1: no limit) have passed.
    virtual void wait(int timeoutMs, int signalFd) = 0;
};

}  // namespace plat::sdl
