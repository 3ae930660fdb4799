/*
 * Creates logical palettes and turns a COLORREF into a surface pixel, either straight from its RGB
 * value or through the palette selected into a context. Colours are resolved at the moment of
 * drawing, so a palette index depends on what the context has selected then.
 */
#include <memory>

#include "platform/gdi/device_context.h"

namespace plat::gdi {

std::uint32_t ResolvePixel(const DeviceContext* dc, COLORREF colour) {
    // Only a high byte of exactly 0x01 means a palette index: 0x01000005 picks entry 5, while
    // 0x02000005 is taken as the plain colour 0x000005.
    if ((colour >> 24) != 0x01) return PixelFromRgb(colour & 0x00FFFFFF);
    const PaletteObject* palette = Palettes().get(dc ? dc->palette.value : Stock().defaultPalette.value);
    // A palette handle that finds no object falls back to the stock palette.
    if (!palette) palette = Palettes().get(Stock().defaultPalette.value);
    std::size_t index = colour & 0xFFFF;
    if (index >= palette->entries.size()) return 0;  // no such entry: black
    const PALETTEENTRY& e = palette->entries[index];
    return (std::uint32_t(e.peRed) << 16) | (std::uint32_t(e.peGreen) << 8) | e.peBlue;
}

std::uint32_t ResolvePixel(HDC dc, COLORREF colour) { return ResolvePixel(FindDc(dc), colour); }

}  // namespace plat::gdi

using namespace plat::gdi;

HPALETTE CreatePalette(const LOGPALETTE* logical) {
    if (!logical || logical->palNumEntries == 0) return {};
    auto palette = std::make_unique<PaletteObject>();
    const PALETTEENTRY* first = logical->palPalEntry;
    palette->entries.assign(first, first + logical->palNumEntries);
    return HPALETTE(Palettes().add(std::move(palette)));
}

// Every entry of a 32-bit surface's palette maps to a colour of its own.
UINT RealizePalette(HDC handle) {
    DeviceContext* dc = FindDc(handle);
    if (!dc) return 0;
    const PaletteObject* palette = Palettes().get(dc->palette.value);
    return palette ? UINT(palette->entries.size()) : 0;
}

BOOL DeleteObject(HPALETTE palette) { return DeleteUnselected(Palettes(), palette); }
