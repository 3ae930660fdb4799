/*
 * Builds a layout from the monitors and maps desktop positions onto its layer.
 */
#include "platform/backend/sdl/display_layout.h"

#include <algorithm>

namespace plat::sdl {

int DisplayLayout::toLayerX(int realX) const {
    // With bounds.left at -1920 and scale 2, realX -1901 gives FloorDiv(19, 2) = 9. The inner max
    // keeps the clamp's upper limit at 0 or more when the layer is empty.
    return std::clamp(FloorDiv(realX - bounds.left, scale), 0, std::max(layerWidth() - 1, 0));
}

int DisplayLayout::toLayerY(int realY) const {
    return std::clamp(FloorDiv(realY - bounds.top, scale), 0, std::max(layerHeight() - 1, 0));
}

DisplayLayout MakeDisplayLayout(std::vector<PixelRect> monitors, int scale) {
    DisplayLayout layout;
    for (const PixelRect& m : monitors) layout.bounds = layout.bounds.unite(m);
    layout.monitors = std::move(monitors);
    layout.scale = std::max(scale, 1);
    return layout;
}

}  // namespace plat::sdl
