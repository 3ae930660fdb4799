// How the real display maps onto the layer's screen: the monitors' bounds in
// real pixels, their bounding box, and the whole factor by which the layer's
// screen is smaller. Layer pixel (x, y) covers the real pixels from
// bounds.left + x * scale to bounds.left + (x + 1) * scale - 1, and likewise down.
#pragma once

#include <vector>

#include "platform/backend/pixel_scaler.h"
#include "platform/gdi/surface.h"

namespace plat::sdl {

struct DisplayLayout {
    std::vector<PixelRect> monitors;  // real pixels on the desktop; [0] is the primary
    PixelRect bounds;                 // the box around all monitors
    int scale = 1;

    int layerWidth() const { return bounds.width() / scale; }
    int layerHeight() const { return bounds.height() / scale; }
    // A real desktop position on the layer's screen, kept inside it.
    int toLayerX(int realX) const;
    int toLayerY(int realY) const;
    // The real position of a layer pixel's top-left corner.
    int toRealX(int layerX) const { return bounds.left + layerX * scale; }
    int toRealY(int layerY) const { return bounds.top + layerY * scale; }
};

DisplayLayout MakeDisplayLayout(std::vector<PixelRect> monitors, int scale);

}  // namespace plat::sdl
