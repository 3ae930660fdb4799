// Lines, rectangles, pixels and colours, checked on the pixels they leave.
#include <climits>
#include <functional>
#include <random>

#include "gdi_fixture.h"

namespace {

using DrawingTest = GdiTest;

// One line to draw and the picture it must leave: each string of `art` is a row from the top, each
// character a pixel, `#` lit and `.` black. Two tests share it, on canvases of different sizes, so
// the number and length of the rows must match the canvas the test creates.
struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
    std::string art;
};

TEST_F(DrawingTest, LinesStopShortOfTheirEndPoint) {
    // Off the axes, the minor coordinate is rounded to the nearest pixel: the shallow line has y =
    // 2x/5, so x = 2 gives 0.8 and lights row 1. A tie steps on towards the end point, which makes
    // a line and its reverse differ: at y = 2 both steep lines stand at x = 1.5, and the downward
    // one lights column 2, the upward one column 1.
    const LineCase cases[] = {
        {"horizontal", 0, 1, 4, 1, Rows({"......", "####..", "......", "......", "......"})},
        {"horizontal reversed", 4, 1, 0, 1, Rows({"......", ".####.", "......", "......", "......"})},
        {"vertical", 2, 0, 2, 3, Rows({"..#...", "..#...", "..#...", "......", "......"})},
        {"vertical reversed", 2, 3, 2, 0, Rows({"......", "..#...", "..#...", "..#...", "......"})},
        {"diagonal", 0, 0, 4, 4, Rows({"#.....", ".#....", "..#...", "...#..", "......"})},
        {"diagonal reversed", 4, 4, 0, 0, Rows({"......", ".#....", "..#...", "...#..", "....#."})},
        {"shallow", 0, 0, 5, 2, Rows({"##....", "..##..", "....#.", "......", "......"})},
        {"steep", 1, 0, 2, 4, Rows({".#....", ".#....", "..#...", "..#...", "......"})},
        {"steep reversed", 2, 4, 1, 0, Rows({"......", ".#....", ".#....", "..#...", "..#..."})},
        {"a point", 3, 3, 3, 3, Rows({"......", "......", "......", "......", "......"})},
    };
    for (const LineCase& c : cases) {
        // A new canvas for each case keeps the pixels of one line out of the next picture.
        Canvas canvas(6, 5);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        HPEN old = SelectObject(canvas.dc(), pen);
        MoveTo(canvas.dc(), c.x0, c.y0);
        EXPECT_TRUE(LineTo(canvas.dc(), c.x1, c.y1));
        EXPECT_EQ(canvas.art(), c.art) << c.name;
        // MoveTo returns the position it replaces, x in the low word and y in the high word. That
        // reads where LineTo left the position: on the end point, although that pixel was not lit.
        EXPECT_EQ(MoveTo(canvas.dc(), 0, 0), MAKELONG(WORD(c.x1), WORD(c.y1))) << c.name << ": ends at the end point";
        // The old pen goes back first, because a pen must not be deleted while a DC still has it
        // selected.
        SelectObject(canvas.dc(), old);
        DeleteObject(pen);
    }
}

TEST_F(DrawingTest, AClosedPathOfLinesCoversEveryCornerOnce) {
    Canvas canvas(6, 5);
    HPEN old = SelectObject(canvas.dc(), HPEN(GetStockObject(WHITE_PEN)));
    MoveTo(canvas.dc(), 1, 1);
    // Each line leaves out its end point and the next one starts there, so the corners get lit.
    // The last line ends on (1, 1), which the first line has already lit.
    for (POINT p : {POINT{4, 1}, POINT{4, 3}, POINT{1, 3}, POINT{1, 1}}) LineTo(canvas.dc(), p.x, p.y);
    EXPECT_EQ(canvas.art(), Rows({"......", ".####.", ".#..#.", ".####.", "......"}));
    SelectObject(canvas.dc(), old);
}

// A line clipped by a small bitmap, or by a window context's clip, lights
// exactly the pixels that the same line lights on a bitmap large enough to
// hold all of it: clipping never changes the slope.
TEST_F(DrawingTest, ClippingKeepsEveryLineOnItsOwnPixels) {
    // Coordinates run from -80 to 119. Shifted by kShift they become 0 to 199, so the big canvas
    // holds each line whole, while the small one shows just 0 to 39 and cuts most directions
    // somewhere.
    constexpr int kShift = 80, kBig = 200, kSmall = 40;
    // In the pixels of the surface, not of the window: with the origin at 80, 80 this leaves x
    // from 10 to 49 and y from 15 to 40 in the coordinates the lines use.
    const plat::PixelRect windowClip{90, 95, 130, 121};
    // The fixed seed repeats the same lines on each run, so a failure can be reproduced.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> coordinate(-kShift, kBig - kShift - 1);
    for (int i = 0; i < 400; ++i) {
        int x0 = coordinate(random), y0 = coordinate(random), x1 = coordinate(random), y1 = coordinate(random);
        Canvas big(kBig, kBig), small(kSmall, kSmall);
        plat::Surface picture(kBig, kBig);
        HDC window = plat::gdi::CreateSurfaceDC(picture, kShift, kShift, windowClip);
        for (HDC dc : {big.dc(), small.dc(), window}) {
            HPEN old = SelectObject(dc, HPEN(GetStockObject(WHITE_PEN)));
            // The big canvas has its origin at 0, so the shift is added by hand. The window
            // context was created with kShift as its origin, and the small canvas is meant to see
            // the unshifted line.
            int shift = dc == big.dc() ? kShift : 0;
            MoveTo(dc, x0 + shift, y0 + shift);
            LineTo(dc, x1 + shift, y1 + shift);
            SelectObject(dc, old);
        }
        DeleteDC(window);
        for (int y = 0; y < kBig; ++y)
            for (int x = 0; x < kBig; ++x) {
                bool inSmall = x >= kShift && x < kShift + kSmall && y >= kShift && y < kShift + kSmall;
                bool inWindow =
                    x >= windowClip.left && x < windowClip.right && y >= windowClip.top && y < windowClip.bottom;
                // Outside the small canvas there is nothing to read, so both sides become 0 and
                // the check passes. The window's surface is as large as the big canvas, so there
                // the pixels outside the clip are really read and must still be 0.
                ASSERT_EQ(inSmall ? small.at(x - kShift, y - kShift) : 0, inSmall ? big.at(x, y) : 0)
                    << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ") at " << x << ", " << y;
                ASSERT_EQ(picture.row(y)[x], inWindow ? big.at(x, y) : 0)
                    << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ") at " << x << ", " << y;
            }
    }
}

TEST_F(DrawingTest, LinesOfHugeCoordinatesDrawTheirVisiblePart) {
    // The distance between end points reaches about four billion, more than a 32-bit int holds, so
    // the slope needs wider arithmetic. In the nearly flat case y is 1 + x / 1000000000, which
    // rounds to row 1 across the bitmap. The last case ends on (2, 2), which stays dark, so just
    // (3, 2) is lit.
    const LineCase cases[] = {
        {"diagonal across the whole range", -2000000000, -2000000000, 2000000000, 2000000000,
         Rows({"#...", ".#..", "..#.", "...#"})},
        {"nearly flat, two billion long", -1000000000, 0, 1000000000, 2, Rows({"....", "####", "....", "...."})},
        {"far away", INT_MIN, INT_MIN, INT_MAX, INT_MIN + 5, Rows({"....", "....", "....", "...."})},
        {"from the far end into the bitmap", INT_MAX, 2, 2, 2, Rows({"....", "....", "...#", "...."})},
    };
    for (const LineCase& c : cases) {
        Canvas canvas(4, 4);
        HPEN old = SelectObject(canvas.dc(), HPEN(GetStockObject(WHITE_PEN)));
        MoveTo(canvas.dc(), c.x0, c.y0);
        LineTo(canvas.dc(), c.x1, c.y1);
        EXPECT_EQ(canvas.art(), c.art) << c.name;
        SelectObject(canvas.dc(), old);
    }
}

TEST_F(DrawingTest, PenStylesDrawSolidOrNothing) {
    // Dashed and dotted styles are expected to leave an unbroken row, and a width of 3 still
    // lights a single row.
    const struct {
        int style, width;
        bool draws;
    } cases[] = {{PS_SOLID, 1, true},      {PS_DASH, 1, true},  {PS_DOT, 1, true},  {PS_DASHDOT, 1, true},
                 {PS_DASHDOTDOT, 1, true}, {PS_SOLID, 3, true}, {PS_NULL, 1, false}};
    for (const auto& c : cases) {
        Canvas canvas(8, 3);
        HPEN pen = CreatePen(c.style, c.width, PALETTEINDEX(13));
        HPEN old = SelectObject(canvas.dc(), pen);
        MoveTo(canvas.dc(), 0, 1);
        // The end at x = 8 lies just past the canvas, so the excluded pixel is not one of the
        // eight that must be lit.
        EXPECT_TRUE(LineTo(canvas.dc(), 8, 1));
        EXPECT_EQ(canvas.art(),
                  c.draws ? Rows({"........", "########", "........"}) : Rows({"........", "........", "........"}))
            << "style " << c.style << " width " << c.width;
        if (c.draws) {
            // Entry 13 of the default palette is pure red. The surface holds red in the high byte,
            // unlike a COLORREF, where the same colour is 0x0000FF.
            EXPECT_EQ(canvas.at(5, 1), 0xFF0000u);
        }
        EXPECT_EQ(MoveTo(canvas.dc(), 0, 0), MAKELONG(8, 1)) << "the position moves even when nothing is drawn";
        SelectObject(canvas.dc(), old);
        DeleteObject(pen);
    }
    EXPECT_FALSE(CreatePen(9, 1, 0));
}

TEST_F(DrawingTest, FillRectLeavesOutTheRightAndBottomEdges) {
    const struct {
        RECT rect;
        std::string art;
    } cases[] = {
        {{1, 1, 4, 3}, Rows({".....", ".###.", ".###.", "....."})},
        {{2, 0, 3, 1}, Rows({"..#..", ".....", ".....", "....."})},
        {{-5, 2, 100, 100}, Rows({".....", ".....", "#####", "#####"})},
        {{4, 3, 1, 1}, Rows({".....", ".....", ".....", "....."})},  // inverted: nothing
        {{2, 2, 2, 4}, Rows({".....", ".....", ".....", "....."})},  // no width
    };
    for (const auto& c : cases) {
        Canvas canvas(5, 4);
        // The answer is 1 even when the rectangle is inverted or has no width: an empty fill
        // counts as success. The zeros below are for arguments that cannot be used, a null
        // rectangle and a handle that is no brush.
        EXPECT_EQ(FillRect(canvas.dc(), &c.rect, GetStockObject(WHITE_BRUSH)), 1);
        EXPECT_EQ(canvas.art(), c.art) << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                       << c.rect.bottom;
    }
    Canvas canvas(2, 2);
    EXPECT_EQ(FillRect(canvas.dc(), nullptr, GetStockObject(WHITE_BRUSH)), 0);
    RECT r{0, 0, 2, 2};
    EXPECT_EQ(FillRect(canvas.dc(), &r, HBRUSH(0xFFF0)), 0);
}

TEST_F(DrawingTest, SetPixelAnswersTheColourSetAndGetPixelReadsIt) {
    Canvas canvas(3, 2);
    EXPECT_EQ(SetPixel(canvas.dc(), 2, 1, RGB(10, 20, 30)), RGB(10, 20, 30));
    // RGB puts red in the lowest byte, so the COLORREF is 0x1E140A and the surface holds it with
    // red and blue exchanged.
    EXPECT_EQ(canvas.at(2, 1), 0x0A141Eu) << "surfaces hold 0x00RRGGBB";
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 1), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), 0u) << "black is 0";
    EXPECT_EQ(SetPixel(canvas.dc(), 0, 0, PALETTEINDEX(9)), RGB(0xA6, 0xCA, 0xF0)) << "the colour the index gave";
    // One point just past each side of the 3 by 2 canvas. The failure value has its top byte set,
    // so it cannot be mistaken for white, 0x00FFFFFF.
    for (POINT p : {POINT{-1, 0}, POINT{3, 0}, POINT{0, -1}, POINT{0, 2}}) {
        EXPECT_EQ(SetPixel(canvas.dc(), p.x, p.y, RGB(1, 1, 1)), 0xFFFFFFFFu) << p.x << ", " << p.y;
        EXPECT_EQ(GetPixel(canvas.dc(), p.x, p.y), 0xFFFFFFFFu) << p.x << ", " << p.y;
    }
}

TEST_F(DrawingTest, PaletteIndexesSelectTheStaticColours) {
    const COLORREF expected[20] = {
        RGB(0, 0, 0),          RGB(0x80, 0, 0),       RGB(0, 0x80, 0),       RGB(0x80, 0x80, 0),
        RGB(0, 0, 0x80),       RGB(0x80, 0, 0x80),    RGB(0, 0x80, 0x80),    RGB(0xC0, 0xC0, 0xC0),
        RGB(0xC0, 0xDC, 0xC0), RGB(0xA6, 0xCA, 0xF0), RGB(0xFF, 0xFB, 0xF0), RGB(0xA0, 0xA0, 0xA4),
        RGB(0x80, 0x80, 0x80), RGB(0xFF, 0, 0),       RGB(0, 0xFF, 0),       RGB(0xFF, 0xFF, 0),
        RGB(0, 0, 0xFF),       RGB(0xFF, 0, 0xFF),    RGB(0, 0xFF, 0xFF),    RGB(0xFF, 0xFF, 0xFF)};
    Canvas canvas(1, 1);
    for (WORD i = 0; i < 20; ++i) {
        SetPixel(canvas.dc(), 0, 0, PALETTEINDEX(i));
        EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), expected[i]) << "index " << i;
    }
    // A pixel that is not black comes first, so the 0 read afterwards proves that the index past
    // the end was drawn as black and not ignored.
    SetPixel(canvas.dc(), 0, 0, RGB(9, 9, 9));
    SetPixel(canvas.dc(), 0, 0, PALETTEINDEX(20));
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), 0u) << "past the palette: black";
    EXPECT_EQ(RealizePalette(canvas.dc()), 20);
}

TEST_F(DrawingTest, PaletteIndexesResolveThroughTheSelectedPalette) {
    // LOGPALETTE already declares one entry, so three entries need room for two more. The alignas
    // is needed because a plain byte array promises no alignment for the structure.
    alignas(LOGPALETTE) unsigned char storage[sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY)];
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage);
    logical->palVersion = 0x300;
    logical->palNumEntries = 3;
    PALETTEENTRY* entries = logical->palPalEntry;
    entries[0] = {1, 2, 3, 0};
    entries[1] = {10, 20, 30, 0};
    entries[2] = {100, 150, 200, 0};
    HPALETTE palette = CreatePalette(logical);
    ASSERT_TRUE(palette);
    Canvas canvas(1, 1);
    HPALETTE old = SelectPalette(canvas.dc(), palette, FALSE);
    // The count is that of the selected palette, 3, where the default one answers 20. Index 3
    // below is therefore one past its end and resolves to black.
    EXPECT_EQ(RealizePalette(canvas.dc()), 3);
    EXPECT_EQ(SetPixel(canvas.dc(), 0, 0, PALETTEINDEX(2)), RGB(100, 150, 200));
    EXPECT_EQ(plat::gdi::ResolvePixel(canvas.dc(), PALETTEINDEX(1)), 0x0A141Eu);
    EXPECT_EQ(plat::gdi::ResolvePixel(canvas.dc(), PALETTEINDEX(3)), 0u);
    EXPECT_EQ(plat::gdi::ResolvePixel(canvas.dc(), RGB(1, 2, 3)), 0x010203u) << "RGB values bypass the palette";
    // Selecting the old palette hands back the one it replaces. This has to come before
    // DeleteObject, and index 1 then means the default dark red again instead of 10, 20, 30.
    EXPECT_EQ(SelectPalette(canvas.dc(), old, FALSE), palette);
    EXPECT_EQ(plat::gdi::ResolvePixel(canvas.dc(), PALETTEINDEX(1)), 0x800000u);
    EXPECT_TRUE(DeleteObject(palette));
    EXPECT_FALSE(CreatePalette(nullptr));
}

// Every drawing call tells the surface what it touched, so the backend can
// present only that.
TEST_F(DrawingTest, DrawingMarksWhatItTouched) {
    // Right and bottom are exclusive, and `{}` means nothing was marked. Marks follow what was
    // touched, not what changed: SetPixel writes black on black and still marks its pixel. LineTo
    // leaves out its end point, so the line from (5, 5) to (2, 1) reaches only column 3 and row 2.
    const struct {
        const char* name;
        std::function<void(HDC)> draw;
        plat::PixelRect dirty;
    } cases[] = {
        {"FillRect",
         [](HDC dc) {
             RECT r{1, 1, 4, 3};
             FillRect(dc, &r, GetStockObject(WHITE_BRUSH));
         },
         {1, 1, 4, 3}},
        {"FillRect clipped",
         [](HDC dc) {
             RECT r{-3, 4, 3, 9};
             FillRect(dc, &r, GetStockObject(WHITE_BRUSH));
         },
         {0, 4, 3, 6}},
        {"FillRect null brush",
         [](HDC dc) {
             RECT r{1, 1, 4, 3};
             FillRect(dc, &r, GetStockObject(NULL_BRUSH));
         },
         {}},
        {"SetPixel", [](HDC dc) { SetPixel(dc, 2, 3, 0); }, {2, 3, 3, 4}},
        {"SetPixel outside", [](HDC dc) { SetPixel(dc, 6, 3, 0); }, {}},
        {"LineTo",
         [](HDC dc) {
             MoveTo(dc, 0, 0);
             LineTo(dc, 4, 2);
         },
         {0, 0, 4, 3}},
        {"LineTo up and left",
         [](HDC dc) {
             MoveTo(dc, 5, 5);
             LineTo(dc, 2, 1);
         },
         {3, 2, 6, 6}},
        {"LineTo null pen",
         [](HDC dc) {
             // This replaces the black pen the loop selected. The loop still puts the original pen
             // back, as it saved that one before the call.
             SelectObject(dc, HPEN(GetStockObject(NULL_PEN)));
             MoveTo(dc, 0, 0);
             LineTo(dc, 4, 2);
         },
         {}},
    };
    for (const auto& c : cases) {
        Canvas canvas(6, 6);
        HPEN old = SelectObject(canvas.dc(), HPEN(GetStockObject(BLACK_PEN)));
        // Empties the marks gathered so far, so that those read below come from the case's own
        // drawing.
        canvas.surface().takeDirty();
        c.draw(canvas.dc());
        plat::PixelRect got = canvas.surface().dirty();
        EXPECT_TRUE(got.left == c.dirty.left && got.top == c.dirty.top && got.right == c.dirty.right &&
                    got.bottom == c.dirty.bottom)
            << c.name << ": " << got.left << "," << got.top << "," << got.right << "," << got.bottom;
        SelectObject(canvas.dc(), old);
    }
}

}  // namespace
