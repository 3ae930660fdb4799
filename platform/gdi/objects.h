// The drawing objects behind the handles, their tables and the stock set.
// Internal to the graphics area.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/handle_table.h"

namespace plat::gdi {

// Pens, brushes and palettes may be selected into several contexts at once;
// `selections` counts them, and an object with selections is not deleted.
// Stock objects belong to the layer: never deleted, never counted.
struct PenObject {
    int style = PS_SOLID;
    COLORREF colour = 0;
    int selections = 0;
    bool stock = false;
};

struct BrushObject {
    COLORREF colour = 0;
    bool hollow = false;  // the null brush paints nothing
    int selections = 0;
    bool stock = false;
};

// A bitmap is in at most one memory context (`owner`); the stock 1 x 1
// bitmap that every new memory context holds is the exception.
struct BitmapObject {
    Surface surface;
    WORD owner = 0;
    bool stock = false;
};

struct PaletteObject {
    std::vector<PALETTEENTRY> entries;
    int selections = 0;
    bool stock = false;
};

HandleTable<PenObject>& Pens();
HandleTable<BrushObject>& Brushes();
HandleTable<BitmapObject>& Bitmaps();
HandleTable<PaletteObject>& Palettes();

// Made on first use, once.
struct StockSet {
    HBRUSH brushes[6];  // WHITE_BRUSH .. NULL_BRUSH
    HPEN whitePen, blackPen, nullPen;
    HPALETTE defaultPalette;
    HBITMAP defaultBitmap;
};
const StockSet& Stock();

// DeleteObject for the kinds that count their selections.
template <class T, class H>
BOOL DeleteUnselected(HandleTable<T>& table, H handle) {
    T* object = table.get(handle.value);
    if (!object) return FALSE;
    if (object->stock) return TRUE;
    if (object->selections > 0) return FALSE;
    table.remove(handle.value);
    return TRUE;
}

// 0x00BBGGRR <-> 0x00RRGGBB
constexpr std::uint32_t PixelFromRgb(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
constexpr COLORREF RgbFromPixel(std::uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }

inline constexpr COLORREF kInvalidColour = 0xFFFFFFFF;

}  // namespace plat::gdi
