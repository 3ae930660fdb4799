// How the other areas of the layer (text, windows) reach what a context draws on.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace plat::gdi {

// A context's target: the surface, where the context's (0, 0) lies on it, and
// the part of the surface that drawing may touch.
struct DrawTarget {
    Surface* surface = nullptr;
    int originX = 0, originY = 0;
    PixelRect clip;
};

// Nothing for an unknown context or a memory context without a bitmap (one
// that holds only the stock 1 x 1 bitmap, which nothing draws on).
std::optional<DrawTarget> TargetOf(HDC dc);

// A context that draws on `surface` (a window's picture), origin and clip as
// given. It is deleted with DeleteDC; the surface must outlive it.
HDC CreateSurfaceDC(Surface& surface, int originX, int originY, PixelRect clip);
// Points an existing surface context elsewhere (the window moved or resized).
void RetargetSurfaceDC(HDC dc, Surface& surface, int originX, int originY, PixelRect clip);

// A colour reference as the context's palette resolves it: 0x00RRGGBB.
std::uint32_t ResolvePixel(HDC dc, COLORREF colour);

struct TextAttributes {
    COLORREF textColour = 0;           // black
    COLORREF backColour = 0x00FFFFFF;  // white
    int backMode = 2;                  // OPAQUE
};
TextAttributes TextAttributesOf(HDC dc);

}  // namespace plat::gdi
