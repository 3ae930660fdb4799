// A device context: what it draws on and the state that drawing calls use.
// Internal to the graphics area.
#pragma once

#include <optional>

#include "platform/gdi/draw_target.h"
#include "platform/gdi/objects.h"

namespace plat::gdi {

struct DeviceContext {
    // A memory context draws on its selected bitmap; a surface context on a
    // window's picture, through an origin and a clip.
    bool memory = true;
    Surface* surface = nullptr;
    int originX = 0, originY = 0;
    PixelRect clip;

    HBITMAP bitmap;
    HPEN pen;
    HBRUSH brush;
    HPALETTE palette;
    int posX = 0, posY = 0;
    TextAttributes text;
};

HandleTable<DeviceContext>& Contexts();
DeviceContext* FindDc(HDC dc);

// Nothing for a memory context that holds only the stock bitmap: the 1 x 1
// default is shared by every memory context, so nothing may draw on it.
std::optional<DrawTarget> TargetOf(const DeviceContext& dc);

// 0x00RRGGBB through the context's palette; the default palette without one.
std::uint32_t ResolvePixel(const DeviceContext* dc, COLORREF colour);

}  // namespace plat::gdi
