// TextOut and DrawText pixels on a memory context's bitmap.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/draw_target.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/objects.h"
#include "platform/text/font.h"
#include "platform/text/text.h"

namespace {

// Draws text into a 96 by 64 bitmap selected into a memory context and reads the surface back
// pixel by pixel. The fixture starts in transparent mode, where only glyph ink appears; tests that
// measure whole cells switch to OPAQUE and look for the paper colour instead. BoxOf reduces a
// colour to its bounding box, and ExpectGlyph compares one cell with the font's own bits. Tests
// that draw again from scratch first resize the surface to its own size, and rely on that to blank
// it.
constexpr COLORREF kInk = RGB(255, 255, 255);
constexpr COLORREF kPaper = RGB(0, 0, 255);
// A surface pixel has red in its high byte, a COLORREF in its low one: RGB(0, 0, 255) is 0xFF0000
// as a COLORREF but 0x0000FF on the surface.
constexpr std::uint32_t kInkPixel = 0xFFFFFF, kPaperPixel = 0x0000FF;

struct Box {
    // Starts inside out, so that min and max take over the first pixel found: a single pixel at 3,
    // 4 gives (3,4)-(4,5).
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // right and bottom exclusive
    bool empty() const { return right < 0; }
    friend bool operator==(const Box&, const Box&) = default;
};

// Lets a failed comparison print the corners.
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

class TextDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the context and bitmap exist, so that TearDown can expect the same counts
        // once both are gone.
        before_ = plat::LiveObjects();
        dc = CreateCompatibleDC({});
        bitmap = CreateCompatibleBitmap(dc, 96, 64);
        old = SelectObject(dc, bitmap);
        SetTextColor(dc, kInk);
        SetBkColor(dc, kPaper);
        SetBkMode(dc, TRANSPARENT);
    }
    void TearDown() override {
        // The bitmap must leave the context before it is deleted, since GDI does not delete a
        // bitmap that is still selected.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        EXPECT_EQ(plat::LiveObjects(), before_) << plat::LiveObjects().describe();
    }

    // Indexes the surface directly, so x and y have to lie inside it.
    std::uint32_t at(int x, int y) const { return plat::gdi::TargetOf(dc)->surface->row(y)[x]; }

    // The smallest box holding every pixel of this colour.
    Box BoxOf(std::uint32_t pixel) const {
        Box b;
        const plat::Surface& s = *plat::gdi::TargetOf(dc)->surface;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if (s.row(y)[x] == pixel) {
                    b.left = std::min(b.left, x);
                    b.top = std::min(b.top, y);
                    b.right = std::max(b.right, x + 1);
                    b.bottom = std::max(b.bottom, y + 1);
                }
        return b;
    }

    // The ink in the glyph cell whose top left is (cx, cy) matches the font
    // in the first `rows` rows.
    void ExpectGlyph(plat::text::Char ch, int cx, int cy, int rows = 16) const {
        auto glyph = plat::text::GlyphOf(ch);
        ASSERT_TRUE(glyph);
        // Compared both ways: a set font bit must be ink and a clear one must not be. Fewer than
        // 16 rows leave out an underline at the bottom of the cell.
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < glyph->width; ++x)
                ASSERT_EQ(at(cx + x, cy + y) == kInkPixel, glyph->pixel(x, y)) << "at " << x << "," << y;
    }

    HDC dc;
    HBITMAP bitmap, old;

private:
    plat::ObjectCounts before_;
};

TEST_F(TextDrawing, TextOutDrawsTheGlyphsSideBySide) {
    // A length of -1 means up to the terminating zero. The single-byte cell covers x 5 to 13, the
    // double-byte one 13 to 29.
    EXPECT_TRUE(TextOut(dc, 5, 7, "Aあ", -1));
    ExpectGlyph({'A', 1}, 5, 7);
    ExpectGlyph({0x82A0, 2}, 13, 7);
    const Box ink = BoxOf(kInkPixel);
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.right, 29);
    EXPECT_TRUE(BoxOf(kPaperPixel).empty());  // transparent: no background
}

TEST_F(TextDrawing, OpaqueModeFillsTheCellsWithTheBackColour) {
    SetBkMode(dc, OPAQUE);
    TextOut(dc, 10, 20, "ab", 2);
    // Two cells of 8 by 16 from 10, 20 reach 26, 36.
    EXPECT_EQ(BoxOf(kPaperPixel), (Box{10, 20, 26, 36}));
    EXPECT_EQ(at(9, 20), 0u);
}

TEST_F(TextDrawing, LengthCountsBytesAndControlCharactersAreBoxes) {
    SetBkMode(dc, OPAQUE);
    TextOut(dc, 0, 0, "a\nbc", 3);  // "a", a box for the line feed, "b"
    // Three bytes make three cells, 24 pixels; the "c" is left out.
    EXPECT_EQ(BoxOf(kPaperPixel), (Box{0, 0, 24, 16}));
    for (int y = 2; y <= 13; ++y) {  // the box's sides
        EXPECT_EQ(at(9, y), kInkPixel) << y;
        EXPECT_EQ(at(14, y), kInkPixel) << y;
    }
    EXPECT_EQ(at(11, 8), kPaperPixel);  // hollow
}

TEST_F(TextDrawing, TextIsClippedToTheBitmap) {
    // Only the first 6 columns and 8 rows of the first W fall on the bitmap here; the next call
    // loses the left and top instead.
    EXPECT_TRUE(TextOut(dc, 90, 56, "WW", -1));
    EXPECT_TRUE(TextOut(dc, -4, -8, "WW", -1));
    const Box ink = BoxOf(kInkPixel);
    EXPECT_FALSE(ink.empty());
    EXPECT_FALSE(TextOut(HDC(), 0, 0, "x", 1));
}

TEST_F(TextDrawing, SurfaceContextOffsetsByItsOriginAndKeepsToItsClip) {
    plat::Surface picture(64, 32);
    // The context's 0, 0 is the surface's 10, 5, while the clip is given in surface coordinates.
    HDC window = plat::gdi::CreateSurfaceDC(picture, 10, 5, {12, 5, 40, 30});
    SetBkColor(window, kPaper);
    SetBkMode(window, OPAQUE);
    // Empties the dirty rectangle, so that what is read later comes from DrawText alone.
    picture.takeDirty();
    RECT r{0, 0, 60, 20};
    // Six cells are 48 wide and fit the rectangle's 60, so it is the context's clip that cuts
    // them: x 10 to 58 becomes 12 to 40.
    EXPECT_EQ(DrawText(window, "WWWWWW", -1, &r, DT_LEFT), 16);
    Box paper;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.row(y)[x] == kPaperPixel)
                paper = Box{std::min(paper.left, x), std::min(paper.top, y), std::max(paper.right, x + 1),
                            std::max(paper.bottom, y + 1)};
    EXPECT_EQ(paper, (Box{12, 5, 40, 21}));  // the cells from x 10, cut at the clip's left and right
    const plat::PixelRect dirty = picture.dirty();
    EXPECT_EQ((Box{dirty.left, dirty.top, dirty.right, dirty.bottom}), paper);  // what changed is presented
    DeleteDC(window);
}

TEST_F(TextDrawing, DrawTextAlignsInItsRectangle) {
    SetBkMode(dc, OPAQUE);
    // The text is 16 by 16 in a rectangle 80 wide and 56 high. Centred, it starts at 10 + (80 -
    // 16) / 2 = 42 and 4 + (56 - 16) / 2 = 24; at the right and bottom edges, at 90 - 16 = 74 and
    // 60 - 16 = 44.
    struct Case {
        UINT format;
        Box cell;
    } cases[] = {
        {DT_LEFT, {10, 4, 26, 20}},
        {DT_CENTER, {42, 4, 58, 20}},
        {DT_RIGHT, {74, 4, 90, 20}},
        {DT_SINGLELINE | DT_VCENTER | DT_CENTER, {42, 24, 58, 40}},
        {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, {74, 44, 90, 60}},
        {DT_VCENTER, {10, 4, 26, 20}},  // only a single line is centred vertically
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Clears the previous case's paper, which would otherwise widen the box.
        plat::gdi::TargetOf(dc)->surface->resize(96, 64);
        RECT r{10, 4, 90, 60};
        EXPECT_EQ(DrawText(dc, "xy", -1, &r, c.format), 16);
        EXPECT_EQ(BoxOf(kPaperPixel), c.cell);
    }
}

TEST_F(TextDrawing, DrawTextBreaksLinesAndWrapsWithoutSplittingCharacters) {
    SetBkMode(dc, OPAQUE);
    RECT r{0, 0, 40, 64};
    // Two characters take 32 of the 40 pixels and a third would need 48, so five characters make
    // three lines of 16.
    EXPECT_EQ(DrawText(dc, "あいうえお", -1, &r, DT_WORDBREAK), 48);
    ExpectGlyph({0x82A0, 2}, 0, 0);
    ExpectGlyph({0x82A2, 2}, 16, 0);
    ExpectGlyph({0x82A4, 2}, 0, 16);
    ExpectGlyph({0x82A8, 2}, 0, 32);
    EXPECT_EQ(BoxOf(kPaperPixel), (Box{0, 0, 32, 48}));

    RECT two{0, 0, 96, 64};
    // A line feed breaks the line even without DT_WORDBREAK; DT_SINGLELINE below turns that off.
    EXPECT_EQ(DrawText(dc, "a\nb", -1, &two, DT_LEFT), 32);
    RECT one{0, 0, 96, 64};
    EXPECT_EQ(DrawText(dc, "a\nb", -1, &one, DT_SINGLELINE), 16);
}

TEST_F(TextDrawing, DrawTextClipsToItsRectangleUnlessNoClip) {
    // The text measures 64 by 16 and would reach 74, 26, so the rectangle cuts it on the right and
    // at the bottom.
    RECT r{10, 10, 30, 20};
    DrawText(dc, "WWWWWWWW", -1, &r, DT_LEFT);
    Box ink = BoxOf(kInkPixel);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 30);
    EXPECT_LE(ink.bottom, 20);

    plat::gdi::TargetOf(dc)->surface->resize(96, 64);
    DrawText(dc, "WWWWWWWW", -1, &r, DT_LEFT | DT_NOCLIP);
    ink = BoxOf(kInkPixel);
    EXPECT_GT(ink.right, 60);
    EXPECT_GT(ink.bottom, 20);
}

TEST_F(TextDrawing, CalcRectMeasuresWithoutDrawing) {
    RECT r{4, 6, 44, 100};
    EXPECT_EQ(DrawText(dc, "あいうえお", -1, &r, DT_WORDBREAK | DT_CALCRECT), 48);
    EXPECT_EQ(r.left, 4);
    // The right edge shrinks to the widest line, 4 + 32, and the bottom becomes 6 + 48 = 54.
    EXPECT_EQ(r.right, 36);
    EXPECT_EQ(r.bottom, 54);
    EXPECT_TRUE(BoxOf(kInkPixel).empty());
    RECT m{0, 0, 100, 100};
    DrawText(dc, "&Ab&&", -1, &m, DT_CALCRECT);
    EXPECT_EQ(m.right, 24);  // "Ab&": the marks take no room
}

TEST_F(TextDrawing, MnemonicIsUnderlinedAndNoPrefixShowsTheAmpersand) {
    RECT r{0, 0, 96, 64};
    DrawText(dc, "a&b", -1, &r, DT_LEFT);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(at(x, 15) == kInkPixel, x >= 8) << x;  // only under the b
    // Row 15 is left out because the underline covers it.
    ExpectGlyph({'b', 1}, 8, 0, 15);

    plat::gdi::TargetOf(dc)->surface->resize(96, 64);
    DrawText(dc, "a&b", -1, &r, DT_NOPREFIX);
    ExpectGlyph({'&', 1}, 8, 0);
    ExpectGlyph({'b', 1}, 16, 0);
}

TEST_F(TextDrawing, TextExtentIsEightOrSixteenPerCharacter) {
    // The low word is the width, 8 + 16 + 8 for a half-width kana at the end, and the high word
    // the height.
    EXPECT_EQ(GetTextExtent(dc, "Aあｶ", -1), MAKELONG(32, 16));
    // The ampersand counts as a plain character here, unlike in DrawText.
    EXPECT_EQ(GetTextExtent(dc, "A&B", 3), MAKELONG(24, 16));
    EXPECT_EQ(GetTextExtent(dc, "", 0), MAKELONG(0, 16));
}

}  // namespace
