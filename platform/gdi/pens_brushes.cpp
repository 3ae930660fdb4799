#include <memory>

#include "platform/gdi/objects.h"

using namespace plat::gdi;

// Every pen draws one pixel wide; the dashed styles draw solid.
HPEN CreatePen(int style, int, COLORREF colour) {
    if (style < PS_SOLID || style > PS_NULL) return {};
    return HPEN(Pens().add(std::make_unique<PenObject>(PenObject{style, colour})));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    return HBRUSH(Brushes().add(std::make_unique<BrushObject>(BrushObject{colour})));
}

BOOL DeleteObject(HPEN pen) { return DeleteUnselected(Pens(), pen); }
BOOL DeleteObject(HBRUSH brush) { return DeleteUnselected(Brushes(), brush); }
