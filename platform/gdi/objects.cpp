/*
 * Holds the tables behind pen, brush, bitmap and palette handles, and the stock objects that live
 * in them. Each table, like the stock set, is a static inside its function and is built on the
 * first call. The first call of Stock() runs MakeStock, which fills the tables through AddStock;
 * GetStockObject then maps a number to a handle already made.
 */
#include "platform/gdi/objects.h"

#include <memory>

#include "platform/gdi/palette_colours.h"

namespace plat::gdi {

// Being built on first call, a table is ready even for code that runs during static initialisation
// in another source file.
HandleTable<PenObject>& Pens() {
    static HandleTable<PenObject> table(ObjectKind::Pen);
    return table;
}

HandleTable<BrushObject>& Brushes() {
    static HandleTable<BrushObject> table(ObjectKind::Brush);
    return table;
}

HandleTable<BitmapObject>& Bitmaps() {
    static HandleTable<BitmapObject> table(ObjectKind::Bitmap);
    return table;
}

HandleTable<PaletteObject>& Palettes() {
    static HandleTable<PaletteObject> table(ObjectKind::Palette);
    return table;
}

namespace {

// A stock object lives in its kind's table like any other, but the program
// did not make it, so it is taken out of the live count again.
template <class T>
WORD AddStock(HandleTable<T>& table, ObjectKind kind, std::unique_ptr<T> object) {
    // Set before the move below empties `object`. The flag makes DeleteUnselected answer TRUE and
    // leave the object in its table.
    object->stock = true;
    WORD handle = table.add(std::move(object));
    CountObject(kind, -1);
    return handle;
}

HBRUSH StockBrush(COLORREF colour, bool hollow) {
    return HBRUSH(AddStock(Brushes(), ObjectKind::Brush, std::make_unique<BrushObject>(BrushObject{colour, hollow})));
}

HPEN StockPen(int style, COLORREF colour) {
    return HPEN(AddStock(Pens(), ObjectKind::Pen, std::make_unique<PenObject>(PenObject{style, colour})));
}

StockSet MakeStock() {
    StockSet s;
    s.brushes[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255), false);
    s.brushes[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192), false);
    s.brushes[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128), false);
    s.brushes[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64), false);
    s.brushes[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0), false);
    s.brushes[NULL_BRUSH] = StockBrush(0, true);
    s.whitePen = StockPen(PS_SOLID, RGB(255, 255, 255));
    s.blackPen = StockPen(PS_SOLID, RGB(0, 0, 0));
    s.nullPen = StockPen(PS_NULL, 0);

    auto palette = std::make_unique<PaletteObject>();
    // Copied in order, so entry i of the default palette is static colour i.
    palette->entries.assign(kStaticColours.begin(), kStaticColours.end());
    s.defaultPalette = HPALETTE(AddStock(Palettes(), ObjectKind::Palette, std::move(palette)));

    s.defaultBitmap =
        HBITMAP(AddStock(Bitmaps(), ObjectKind::Bitmap, std::make_unique<BitmapObject>(BitmapObject{Surface(1, 1)})));
    return s;
}

}  // namespace

// The language runs this initialisation once even if several threads arrive together, so the stock
// handles stay the same.
const StockSet& Stock() {
    static const StockSet stock = MakeStock();
    return stock;
}

}  // namespace plat::gdi

HGDIOBJ GetStockObject(int which) {
    const auto& s = plat::gdi::Stock();
    switch (which) {
        case WHITE_BRUSH:
        case LTGRAY_BRUSH:
        case GRAY_BRUSH:
        case DKGRAY_BRUSH:
        case BLACK_BRUSH:
        // The brush numbers run from 0 to 5 and double as indexes: GRAY_BRUSH is 2 and gives
        // brushes[2].
        case NULL_BRUSH: return s.brushes[which];
        case WHITE_PEN: return s.whitePen;
        case BLACK_PEN: return s.blackPen;
        case NULL_PEN: return s.nullPen;
        case DEFAULT_PALETTE: return s.defaultPalette;
        default: return {};
    }
}
