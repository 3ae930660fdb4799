// Graphics: device contexts, bitmaps, pens, brushes, palettes, blits, lines
// and device-independent bitmap transfer, with the platform's names and results.
#pragma once

#include "platform/types.h"

// Colours: an RGB value, or a palette index (0x01000000 plus the index).
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16); }
constexpr COLORREF PALETTEINDEX(WORD i) { return 0x01000000u | i; }
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE(c >> 16); }

// Stock objects
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int DEFAULT_PALETTE = 15;

// Pen styles; every style but PS_NULL draws solid.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;

// Raster operations
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;

inline constexpr UINT DIB_RGB_COLORS = 0;

// Compression of a device-independent bitmap
inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_RLE8 = 1;
inline constexpr DWORD BI_RLE4 = 2;
inline constexpr DWORD BI_BITFIELDS = 3;

#pragma pack(push, 2)
// The 14-byte bitmap record of GetObject. bmBits is always 0: the pixels are
// reached through the drawing calls only.
struct BITMAP {
    short bmType;
    short bmWidth;
    short bmHeight;
    short bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    DWORD bmBits;
};
static_assert(sizeof(BITMAP) == 14);

struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
static_assert(sizeof(BITMAPFILEHEADER) == 14);
#pragma pack(pop)

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};

// Device contexts
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);

// Bitmaps. Sizes beyond 16384 x 16384 are refused with a null handle.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
int GetObject(HBITMAP bitmap, int size, void* record);

// Objects. An object still selected into a context is not deleted (FALSE).
HGDIOBJ GetStockObject(int which);
HPEN CreatePen(int style, int width, COLORREF colour);  // draws 1 pixel wide whatever the width
HBRUSH CreateSolidBrush(COLORREF colour);
BOOL DeleteObject(HBITMAP bitmap);
BOOL DeleteObject(HPEN pen);
BOOL DeleteObject(HBRUSH brush);
BOOL DeleteObject(HPALETTE palette);

// SelectObject returns the object replaced, 0 on failure. A bitmap goes into
// one memory context at a time.
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
HPEN SelectObject(HDC dc, HPEN pen);
HBRUSH SelectObject(HDC dc, HBRUSH brush);
// A stock object as GetStockObject gives it; palettes go through SelectPalette.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

// Drawing
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
DWORD MoveTo(HDC dc, int x, int y);  // the previous position, x in the low word
BOOL LineTo(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
COLORREF GetPixel(HDC dc, int x, int y);  // 0xFFFFFFFF outside the surface
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, DWORD rop);

// Palettes and device-independent bitmaps
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
UINT RealizePalette(HDC dc);
// Reads no more than the colour table of `info` and, of `bits`, the padded
// scan lines (uncompressed) or biSizeImage bytes (run-length encoded).
// The colour table is read for 1, 4 and 8 bits per pixel only: biClrUsed
// entries (2^bits when 0), never more than 256; it follows the biSize bytes
// of the header, and the three masks of BI_BITFIELDS when a header shorter
// than 52 bytes does not hold them. The 12-byte core header (3-byte colours)
// is taken too. `bits` begins at scan line startLine (uncompressed) or is the
// whole run-length stream; scan line 0 is the bottom line unless the height
// is negative. The image's top-left lands on the bitmap's. The context is not
// used. Returns the lines transferred, 0 for a format the layer does not take
// (then the bitmap is unchanged).
int SetDIBits(HDC dc, HBITMAP bitmap, UINT startLine, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);

// Text attributes kept by the context (text is drawn by TextOut and DrawText)
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);
