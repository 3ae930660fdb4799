/*
 * Manages device contexts in a handle table and resolves them to the surface, origin and clip that
 * drawing uses. A surface context points straight at a caller's surface, while a memory context
 * draws into its selected bitmap, and TargetOf hides the difference. Both kinds are created
 * through AddContext, which gives them stock tools. Selection keeps two sorts of books: pens,
 * brushes and palettes count the contexts holding them, whereas a non-stock bitmap records one
 * owning context. SelectObject, SelectPalette and DeleteDC must keep these in step.
 */
#include "platform/gdi/device_context.h"

#include <memory>

namespace plat::gdi {

HandleTable<DeviceContext>& Contexts() {
    static HandleTable<DeviceContext> table(ObjectKind::Dc);
    return table;
}

DeviceContext* FindDc(HDC dc) { return Contexts().get(dc.value); }

std::optional<DrawTarget> TargetOf(const DeviceContext& dc) {
    if (!dc.memory) {
        if (!dc.surface) return std::nullopt;
        // Clipping to the surface's bounds keeps drawing inside its pixels even if the caller's
        // clip is larger.
        return DrawTarget{dc.surface, dc.originX, dc.originY, dc.clip.intersect(dc.surface->bounds())};
    }
    BitmapObject* bitmap = Bitmaps().get(dc.bitmap.value);
    // The stock bitmap is a placeholder, so a new memory context has no target until a real bitmap
    // is selected.
    if (!bitmap || bitmap->stock) return std::nullopt;
    return DrawTarget{&bitmap->surface, 0, 0, bitmap->surface.bounds()};
}

namespace {

HDC AddContext(std::unique_ptr<DeviceContext> dc) {
    const StockSet& stock = Stock();
    dc->pen = stock.blackPen;
    dc->brush = stock.brushes[WHITE_BRUSH];
    dc->palette = stock.defaultPalette;
    // The context holds these three from the start, so they are counted here; DeleteDC takes the
    // counts back.
    ++Pens().get(dc->pen.value)->selections;
    ++Brushes().get(dc->brush.value)->selections;
    ++Palettes().get(dc->palette.value)->selections;
    return HDC(Contexts().add(std::move(dc)));
}

// Puts `next` into `slot` and returns what was there; 0 when `next` is no object.
template <class T, class H>
H Exchange(HandleTable<T>& table, H& slot, H next) {
    T* incoming = table.get(next.value);
    // Checked before anything changes, so a bad handle leaves the old selection and its count
    // alone.
    if (!incoming) return {};
    H previous = slot;
    if (T* outgoing = table.get(previous.value)) --outgoing->selections;
    // Selecting the object already held lowers and raises the same count, which leaves it
    // unchanged.
    ++incoming->selections;
    slot = next;
    return previous;
}

}  // namespace

HDC CreateSurfaceDC(Surface& surface, int originX, int originY, PixelRect clip) {
    auto dc = std::make_unique<DeviceContext>();
    dc->memory = false;
    // The context keeps a bare pointer, so the surface must outlive it or be replaced through
    // RetargetSurfaceDC.
    dc->surface = &surface;
    dc->originX = originX;
    dc->originY = originY;
    dc->clip = clip;
    return AddContext(std::move(dc));
}

// Points an existing context at another surface, origin and clip, while its tools, text attributes
// and position stay as they were. Unknown handles and memory contexts are left alone.
void RetargetSurfaceDC(HDC handle, Surface& surface, int originX, int originY, PixelRect clip) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || dc->memory) return;
    dc->surface = &surface;
    dc->originX = originX;
    dc->originY = originY;
    dc->clip = clip;
}

std::optional<DrawTarget> TargetOf(HDC handle) {
    DeviceContext* dc = FindDc(handle);
    if (!dc) return std::nullopt;
    return TargetOf(*dc);
}

TextAttributes TextAttributesOf(HDC handle) {
    DeviceContext* dc = FindDc(handle);
    return dc ? dc->text : TextAttributes{};
}

}  // namespace plat::gdi

using namespace plat::gdi;

HDC CreateCompatibleDC(HDC like) {
    if (like && !FindDc(like)) return {};
    auto dc = std::make_unique<DeviceContext>();
    dc->bitmap = Stock().defaultBitmap;
    return AddContext(std::move(dc));
}

BOOL DeleteDC(HDC handle) {
    DeviceContext* dc = FindDc(handle);
    if (!dc) return FALSE;
    // Frees the bitmap for selection elsewhere and for DeleteObject, which refuses while an owner
    // is set.
    if (BitmapObject* bitmap = Bitmaps().get(dc->bitmap.value); bitmap && !bitmap->stock) bitmap->owner = 0;
    if (PenObject* pen = Pens().get(dc->pen.value)) --pen->selections;
    if (BrushObject* brush = Brushes().get(dc->brush.value)) --brush->selections;
    if (PaletteObject* palette = Palettes().get(dc->palette.value)) --palette->selections;
    Contexts().remove(handle.value);
    return TRUE;
}

HBITMAP SelectObject(HDC handle, HBITMAP next) {
    DeviceContext* dc = FindDc(handle);
    BitmapObject* incoming = Bitmaps().get(next.value);
    if (!dc || !dc->memory || !incoming) return {};
    HBITMAP previous = dc->bitmap;
    // This must come before the owner check, which would refuse a bitmap that this same context
    // already owns.
    if (next == previous) return previous;
    if (!incoming->stock && incoming->owner != 0) return {};  // in another context
    // The old bitmap is released after the checks have passed, so a refused selection changes
    // nothing.
    if (BitmapObject* outgoing = Bitmaps().get(previous.value); outgoing && !outgoing->stock) outgoing->owner = 0;
    // Stores the context's handle value as the owner. Stock bitmaps are exempt and can be in many
    // contexts at once.
    if (!incoming->stock) incoming->owner = handle.value;
    dc->bitmap = next;
    return previous;
}

HPEN SelectObject(HDC handle, HPEN pen) {
    DeviceContext* dc = FindDc(handle);
    return dc ? Exchange(Pens(), dc->pen, pen) : HPEN{};
}

HBRUSH SelectObject(HDC handle, HBRUSH brush) {
    DeviceContext* dc = FindDc(handle);
    return dc ? Exchange(Brushes(), dc->brush, brush) : HBRUSH{};
}

// Sends a generic handle to the typed overload that matches its kind; other kinds give a null
// result.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    switch (object.kind) {
        case HGDIOBJ::Kind::Pen: return SelectObject(handle, HPEN(object));
        case HGDIOBJ::Kind::Brush: return SelectObject(handle, HBRUSH(object));
        case HGDIOBJ::Kind::Bitmap: return SelectObject(handle, HBITMAP(object));
        default: return {};
    }
}

HPALETTE SelectPalette(HDC handle, HPALETTE palette, BOOL) {
    DeviceContext* dc = FindDc(handle);
    return dc ? Exchange(Palettes(), dc->palette, palette) : HPALETTE{};
}

DWORD MoveTo(HDC handle, int x, int y) {
    DeviceContext* dc = FindDc(handle);
    if (!dc) return 0;
    // Packs the old position with x in the low word and y in the high word: (3, 5) gives
    // 0x00050003. Each keeps just its low 16 bits, though the context stores full ints.
    DWORD previous = MAKELONG(WORD(dc->posX), WORD(dc->posY));
    dc->posX = x;
    dc->posY = y;
    return previous;
}

COLORREF SetTextColor(HDC handle, COLORREF colour) {
    DeviceContext* dc = FindDc(handle);
    // An unknown context gives kInvalidColour, since 0 is itself a colour, black.
    if (!dc) return kInvalidColour;
    COLORREF previous = dc->text.textColour;
    dc->text.textColour = colour;
    return previous;
}

COLORREF SetBkColor(HDC handle, COLORREF colour) {
    DeviceContext* dc = FindDc(handle);
    if (!dc) return kInvalidColour;
    COLORREF previous = dc->text.backColour;
    dc->text.backColour = colour;
    return previous;
}

int SetBkMode(HDC handle, int mode) {
    DeviceContext* dc = FindDc(handle);
    // 0 signals failure and leaves the mode as it was; it differs from both valid modes.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = dc->text.backMode;
    dc->text.backMode = mode;
    return previous;
}
