// Contexts and drawing objects: what selection returns, when an object may be
// deleted, the bitmap record, and the size ceiling.
#include <cstring>

#include "gdi_fixture.h"

namespace {

using ObjectsTest = GdiTest;

TEST_F(ObjectsTest, NewMemoryContextHoldsStockObjectsThatSelectionHandsBack) {
    HDC dc = CreateCompatibleDC({});
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));

    // Selection returns the object it replaces, so these first calls reveal what a new context
    // held. The stock bitmap has to be kept, as it is needed to get the test's own bitmap out
    // again.
    HBITMAP stockBitmap = SelectObject(dc, bitmap);
    EXPECT_TRUE(stockBitmap);
    EXPECT_EQ(SelectObject(dc, pen), HPEN(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(SelectObject(dc, brush), HBRUSH(GetStockObject(WHITE_BRUSH)));
    // The default palette replaces itself here, which shows that it was there from the start.
    EXPECT_EQ(SelectPalette(dc, GetStockObject(DEFAULT_PALETTE), FALSE), HPALETTE(GetStockObject(DEFAULT_PALETTE)));

    // Putting the stock objects back hands over the test's own, and only then can they be deleted
    // below.
    EXPECT_EQ(SelectObject(dc, stockBitmap), bitmap);
    EXPECT_EQ(SelectObject(dc, HPEN(GetStockObject(BLACK_PEN))), pen);
    EXPECT_EQ(SelectObject(dc, HBRUSH(GetStockObject(WHITE_BRUSH))), brush);
    EXPECT_FALSE(SelectObject(dc, HPEN(0xFFF0)));  // no such pen: nothing changes
    // The black pen coming back proves that the failed selection above left it in place.
    EXPECT_EQ(HPEN(SelectObject(dc, GetStockObject(NULL_PEN))), HPEN(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(HBRUSH(SelectObject(dc, GetStockObject(BLACK_BRUSH))), HBRUSH(GetStockObject(WHITE_BRUSH)));
    EXPECT_FALSE(SelectObject(dc, GetStockObject(DEFAULT_PALETTE))) << "palettes go through SelectPalette";

    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteDC(dc));
}

// A bitmap made by CreateCompatibleBitmap belongs to at most one context, while the stock bitmap
// is shared. Deleting a context releases what it held.
TEST_F(ObjectsTest, ABitmapGoesIntoOneMemoryContextAtATime) {
    HDC first = CreateCompatibleDC({});
    HDC second = CreateCompatibleDC(first);
    HBITMAP bitmap = CreateCompatibleBitmap(first, 2, 2);

    HBITMAP stock = SelectObject(first, bitmap);
    EXPECT_EQ(SelectObject(first, bitmap), bitmap) << "selecting it again where it is changes nothing";
    EXPECT_FALSE(SelectObject(second, bitmap));
    EXPECT_EQ(SelectObject(second, stock), stock) << "the stock bitmap may be in many contexts";
    EXPECT_FALSE(DeleteObject(bitmap));

    EXPECT_TRUE(DeleteDC(first));  // lets the bitmap go
    // The second context held the stock bitmap all along, as the refused selection did not disturb
    // it.
    EXPECT_EQ(SelectObject(second, bitmap), stock);
    EXPECT_EQ(SelectObject(second, stock), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(second));
}

// Deletion is refused for as long as some context holds the object. The pen sits in two contexts
// and so has to be taken out twice, while the other objects are in one.
TEST_F(ObjectsTest, AnObjectStillSelectedIsNotDeleted) {
    HDC a = CreateCompatibleDC({});
    HDC b = CreateCompatibleDC({});
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HBRUSH brush = CreateSolidBrush(0);
    LOGPALETTE logical{0x300, 1, {{1, 2, 3, 0}}};
    HPALETTE palette = CreatePalette(&logical);
    HBITMAP bitmap = CreateCompatibleBitmap(a, 1, 1);

    HPEN oldPenA = SelectObject(a, pen), oldPenB = SelectObject(b, pen);  // a pen may be in both
    HBRUSH oldBrush = SelectObject(a, brush);
    HPALETTE oldPalette = SelectPalette(a, palette, FALSE);
    HBITMAP oldBitmap = SelectObject(a, bitmap);
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(palette));
    EXPECT_FALSE(DeleteObject(bitmap));

    // From here each old object goes back in, which releases the test's own object of that kind.
    SelectObject(a, oldPenA);
    EXPECT_FALSE(DeleteObject(pen)) << "still in the second context";
    SelectObject(b, oldPenB);
    SelectObject(a, oldBrush);
    SelectPalette(a, oldPalette, FALSE);
    SelectObject(a, oldBitmap);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(palette));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(pen)) << "already gone";
    EXPECT_FALSE(DeleteObject(bitmap));
    DeleteDC(a);
    DeleteDC(b);
    // A deleted context is an unknown handle, so the second deletion fails instead of doing harm.
    EXPECT_FALSE(DeleteDC(a));
}

TEST_F(ObjectsTest, StockObjectsExistOnceAndSurviveDeletion) {
    for (int which : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN,
                      BLACK_PEN, NULL_PEN, DEFAULT_PALETTE}) {
        SCOPED_TRACE(which);
        HGDIOBJ object = GetStockObject(which);
        ASSERT_TRUE(object);
        EXPECT_EQ(GetStockObject(which).value, object.value);
        // The handle from GetStockObject does not say its kind, so each kind is tried until one
        // accepts it. Deletion reports success, yet the next line finds the same handle in place.
        EXPECT_TRUE(DeleteObject(HPEN(object)) || DeleteObject(HBRUSH(object)) || DeleteObject(HPALETTE(object)));
        EXPECT_EQ(GetStockObject(which).value, object.value);
    }
    EXPECT_FALSE(GetStockObject(9));  // not a stock object of ours
    // Painting with a stock brush after its deletion shows that the object itself still works, not
    // just that its handle value is unchanged.
    Canvas canvas(2, 1);
    RECT all{0, 0, 2, 1};
    EXPECT_TRUE(FillRect(canvas.dc(), &all, GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(canvas.at(1, 0), 0xFFFFFFu);
}

TEST_F(ObjectsTest, StockBrushesPaintTheirGreys) {
    // The null brush paints nothing, so its expected pixel is the colour the canvas was filled
    // with beforehand.
    const struct {
        int which;
        std::uint32_t pixel;
    } cases[] = {{WHITE_BRUSH, 0xFFFFFF},  {LTGRAY_BRUSH, 0xC0C0C0}, {GRAY_BRUSH, 0x808080},
                 {DKGRAY_BRUSH, 0x404040}, {BLACK_BRUSH, 0x000000},  {NULL_BRUSH, 0x123456}};
    Canvas canvas(1, 1);
    RECT one{0, 0, 1, 1};
    for (const auto& c : cases) {
        // Filling anew in each round keeps the colour of the previous brush from passing for the
        // result of this one.
        canvas.fill(0x123456);
        FillRect(canvas.dc(), &one, GetStockObject(c.which));
        EXPECT_EQ(canvas.at(0, 0), c.pixel) << c.which;
    }
}

TEST_F(ObjectsTest, BitmapSizesBeyondTheCeilingAreRefused) {
    // Each side may be 1 to 16384. The last case multiplies to 2^60 pixels, which a 32-bit product
    // would turn into 0, so the sides have to be checked before they are multiplied.
    const struct {
        int width, height;
        bool made;
    } cases[] = {{1, 1, true},   {16384, 1, true}, {1, 16384, true},  {0, 5, false},     {5, 0, false},
                 {-1, 5, false}, {5, -3, false},   {16385, 1, false}, {1, 16385, false}, {1 << 30, 1 << 30, false}};
    for (const auto& c : cases) {
        // A null context is accepted here, unlike the unknown one after the loop.
        HBITMAP bitmap = CreateCompatibleBitmap({}, c.width, c.height);
        EXPECT_EQ(bool(bitmap), c.made) << c.width << " x " << c.height;
        DeleteObject(bitmap);
    }
    EXPECT_FALSE(CreateCompatibleBitmap(HDC(0xFFF0), 4, 4)) << "no such context";
}

TEST_F(ObjectsTest, GetObjectFillsTheBitmapRecord) {
    HBITMAP bitmap = CreateCompatibleBitmap({}, 37, 5);
    BITMAP record;
    // The 0xAB filling makes a field that GetObject leaves unwritten fail its check below, which
    // zeroes might hide.
    std::memset(&record, 0xAB, sizeof record);
    EXPECT_EQ(GetObject(bitmap, sizeof record, &record), 14);
    EXPECT_EQ(record.bmType, 0);
    EXPECT_EQ(record.bmWidth, 37);
    EXPECT_EQ(record.bmHeight, 5);
    // A pixel takes four bytes, so a line of 37 takes 148 with no padding.
    EXPECT_EQ(record.bmWidthBytes, 37 * 4);
    EXPECT_EQ(record.bmPlanes, 1);
    EXPECT_EQ(record.bmBitsPixel, 32);
    DWORD bits = record.bmBits;  // the record is packed: no reference into it
    EXPECT_EQ(bits, 0u);

    // A short buffer gets the start of the record; nothing past it is written.
    unsigned char buffer[20];
    std::memset(buffer, 0xAB, sizeof buffer);
    // The result is the number of bytes copied: the smaller of the size asked for and the 14 of
    // the record.
    EXPECT_EQ(GetObject(bitmap, 4, buffer), 4);
    EXPECT_EQ(std::memcmp(buffer, &record, 4), 0);
    EXPECT_EQ(buffer[4], 0xAB);
    // The caller claims 100 bytes though the buffer has 20. Only 14 are written, as byte 14 still
    // holding 0xAB shows.
    EXPECT_EQ(GetObject(bitmap, 100, buffer), 14);
    EXPECT_EQ(buffer[14], 0xAB);
    EXPECT_EQ(GetObject(bitmap, 0, buffer), 0);
    EXPECT_EQ(GetObject(bitmap, 14, nullptr), 14) << "no buffer: the size it needs";
    DeleteObject(bitmap);
    EXPECT_EQ(GetObject(bitmap, 14, buffer), 0) << "deleted";
}

TEST_F(ObjectsTest, TargetIsTheSelectedBitmapOnly) {
    EXPECT_FALSE(plat::gdi::TargetOf(HDC(0xFFF0)));
    HDC dc = CreateCompatibleDC({});
    EXPECT_FALSE(plat::gdi::TargetOf(dc)) << "the shared stock bitmap is nothing to draw on";
    // 0xFFFFFFFF is the failure value for pixels. No RGB colour can equal it, because RGB leaves
    // the top byte zero.
    EXPECT_EQ(GetPixel(dc, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(1, 1, 1)), 0xFFFFFFFFu);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 6, 3);
    HBITMAP old = SelectObject(dc, bitmap);
    // The target takes its size and clip from the selected bitmap, so it is asked for only after
    // the selection.
    auto target = plat::gdi::TargetOf(dc);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->surface->width(), 6);
    EXPECT_EQ(target->surface->height(), 3);
    EXPECT_EQ(target->originX, 0);
    EXPECT_TRUE(target->clip.width() == 6 && target->clip.height() == 3);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(ObjectsTest, SurfaceContextDrawsThroughItsOriginAndClip) {
    plat::Surface window(10, 8);
    // The origin is surface (2, 1). The clip is in surface coordinates, from (1, 1) up to but not
    // including (7, 5), so it reaches one pixel to the left of the origin.
    HDC dc = plat::gdi::CreateSurfaceDC(window, 2, 1, {1, 1, 7, 5});
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    EXPECT_FALSE(SelectObject(dc, bitmap)) << "no bitmap goes into a window's context";
    DeleteObject(bitmap);

    // The rectangle is far larger than the surface, so the clip alone decides what is painted: 6 x
    // 4 pixels.
    RECT everything{-100, -100, 100, 100};
    FillRect(dc, &everything, GetStockObject(WHITE_BRUSH));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(window.row(y)[x] != 0, x >= 1 && x < 7 && y >= 1 && y < 5) << x << ", " << y;
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << "context (0, 0) is surface (2, 1)";
    // Context (-2, -1) is surface (0, 0), which exists but lies outside the clip.
    EXPECT_EQ(GetPixel(dc, -2, -1), 0xFFFFFFFFu) << "outside the clip";

    plat::Surface moved(4, 4);
    // The same handle now draws on another surface, with the origin at (0, 0) and the whole
    // surface as its clip.
    plat::gdi::RetargetSurfaceDC(dc, moved, 0, 0, moved.bounds());
    EXPECT_EQ(SetPixel(dc, 3, 3, RGB(0, 0, 255)), RGB(0, 0, 255));
    // A COLORREF keeps red in its low byte and a surface pixel keeps blue there, so RGB(0, 0,
    // 255), which is 0xFF0000, is stored as 0x0000FF.
    EXPECT_EQ(moved.row(3)[3], 0x0000FFu);
    EXPECT_EQ(plat::gdi::TargetOf(dc)->surface, &moved);
    DeleteDC(dc);
}

TEST_F(ObjectsTest, ContextsKeepTextAttributesAndTheCurrentPosition) {
    Canvas canvas(1, 1);
    HDC dc = canvas.dc();
    plat::gdi::TextAttributes fresh = plat::gdi::TextAttributesOf(dc);
    EXPECT_EQ(fresh.textColour, RGB(0, 0, 0));
    EXPECT_EQ(fresh.backColour, RGB(255, 255, 255));
    EXPECT_EQ(fresh.backMode, OPAQUE);
    // Each setter returns the value it replaces, so these results repeat the defaults checked
    // above.
    EXPECT_EQ(SetTextColor(dc, RGB(255, 0, 0)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(dc, PALETTEINDEX(3)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // Zero reports the refusal, and the mode read back below is still TRANSPARENT.
    EXPECT_EQ(SetBkMode(dc, 7), 0) << "no such mode";
    plat::gdi::TextAttributes now = plat::gdi::TextAttributesOf(dc);
    EXPECT_EQ(now.textColour, RGB(255, 0, 0));
    // The palette index is kept as it was given and not turned into a colour when it is set.
    EXPECT_EQ(now.backColour, PALETTEINDEX(3));
    EXPECT_EQ(now.backMode, TRANSPARENT);

    // MoveTo returns the previous position, x in the low word and y in the high word. A new
    // context starts at (0, 0).
    EXPECT_EQ(MoveTo(dc, -3, 70), 0u);
    // A negative coordinate is cut to 16 bits: -3 becomes 0xFFFD, so the packed value is
    // 0x0046FFFD.
    EXPECT_EQ(MoveTo(dc, 1, 2), MAKELONG(WORD(-3), 70));
    // The line moves the position to its end point, even though that lies outside the 1 x 1
    // canvas.
    LineTo(dc, 9, -4);
    EXPECT_EQ(MoveTo(dc, 0, 0), MAKELONG(9, WORD(-4)));
}

// Each call answers with its own failure value. Those that return a colour use 0xFFFFFFFF, because
// 0 would be a valid black.
TEST_F(ObjectsTest, UnknownContextsFailEveryCall) {
    const HDC none(0xFFF0);
    RECT r{0, 0, 1, 1};
    EXPECT_FALSE(CreateCompatibleDC(none));
    EXPECT_FALSE(DeleteDC(none));
    EXPECT_FALSE(SelectObject(none, HPEN(GetStockObject(BLACK_PEN))));
    EXPECT_FALSE(SelectPalette(none, GetStockObject(DEFAULT_PALETTE), FALSE));
    EXPECT_EQ(FillRect(none, &r, GetStockObject(BLACK_BRUSH)), 0);
    EXPECT_FALSE(LineTo(none, 1, 1));
    EXPECT_EQ(SetPixel(none, 0, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(GetPixel(none, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(SetTextColor(none, 0), 0xFFFFFFFFu);
    EXPECT_EQ(RealizePalette(none), 0);
    Canvas canvas(1, 1);
    // An unknown context is refused both as the destination and as the source.
    EXPECT_FALSE(BitBlt(none, 0, 0, 1, 1, canvas.dc(), 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(canvas.dc(), 0, 0, 1, 1, none, 0, 0, SRCCOPY));
}

}  // namespace
