/*
 * Fills rectangles and sets or reads single pixels on the surface a device context draws to. Each
 * call finds the context, asks TargetOf for the surface, origin and clip, shifts its coordinates
 * by the origin and drops what lies outside the clip before it touches pixels.
 */
#include <cstdint>

#include "platform/gdi/device_context.h"

using namespace plat::gdi;

namespace {

// The surface pixel under a context's (x, y), if drawing may touch it.
std::uint32_t* PixelAt(const DrawTarget& t, int x, int y) {
    // Summed in 64 bits, so a coordinate near the int limits cannot wrap round into the clip.
    std::int64_t px = std::int64_t(x) + t.originX, py = std::int64_t(y) + t.originY;
    if (px < t.clip.left || px >= t.clip.right || py < t.clip.top || py >= t.clip.bottom) return nullptr;
    return t.surface->row(int(py)) + px;
}

}  // namespace

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
    DeviceContext* dc = FindDc(handle);
    BrushObject* brush = Brushes().get(brushHandle.value);
    if (!dc || !rect || !brush) return 0;
    auto target = TargetOf(*dc);
    // A hollow brush or a context without a target draws nothing, yet counts as success.
    if (brush->hollow || !target) return 1;
    // The right and bottom edges are left out.
    plat::PixelRect area = plat::PixelRect{rect->left + target->originX, rect->top + target->originY,
                                           rect->right + target->originX, rect->bottom + target->originY}
                               .intersect(target->clip);
    if (area.empty()) return 1;
    target->surface->fill(area, ResolvePixel(dc, brush->colour));
    return 1;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF colour) {
    DeviceContext* dc = FindDc(handle);
    if (!dc) return kInvalidColour;
    auto target = TargetOf(*dc);
    std::uint32_t* p = target ? PixelAt(*target, x, y) : nullptr;
    if (!p) return kInvalidColour;
    *p = ResolvePixel(dc, colour);
    // PixelAt has accepted the point, so these sums lie within the clip and fit an int.
    int px = x + target->originX, py = y + target->originY;
    target->surface->markDirty({px, py, px + 1, py + 1});
    return RgbFromPixel(*p);
}

COLORREF GetPixel(HDC handle, int x, int y) {
    DeviceContext* dc = FindDc(handle);
    auto target = dc ? TargetOf(*dc) : std::nullopt;
    const std::uint32_t* p = target ? PixelAt(*target, x, y) : nullptr;
    return p ? RgbFromPixel(*p) : kInvalidColour;
}
