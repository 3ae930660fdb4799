// BitBlt and StretchBlt: what lands where, what is left alone, and copies
// within one bitmap.
#include <vector>

#include "gdi_fixture.h"

namespace {

using BlitTest = GdiTest;

constexpr std::uint32_t kUntouched = 0x00F000;

// Every pixel of the source says where it came from.
std::uint32_t Pattern(int x, int y) { return 0x010000u * std::uint32_t(y + 1) + std::uint32_t(x + 1); }

void Paint(const Canvas& canvas) {
    plat::Surface& s = canvas.surface();
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) s.row(y)[x] = Pattern(x, y);
    s.markAllDirty();
}

struct Copy {
    int x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight;
};

// Destination pixel (i, j) of the rectangle takes source pixel
// (sourceX + (i - x) * sourceWidth / width, ...) when that lies in the source.
std::uint32_t Expected(const Copy& c, int i, int j, int sourceW, int sourceH, std::uint32_t before, DWORD rop) {
    if (i < c.x || i >= c.x + c.width || j < c.y || j >= c.y + c.height) return before;
    int u = c.sourceX + (i - c.x) * c.sourceWidth / c.width;
    int v = c.sourceY + (j - c.y) * c.sourceHeight / c.height;
    if (u < 0 || u >= sourceW || v < 0 || v >= sourceH) return before;
    return rop == SRCPAINT ? before | Pattern(u, v) : Pattern(u, v);
}

void ExpectCopy(const Copy& c, DWORD rop, bool stretch) {
    Canvas source(5, 4), dest(7, 6);
    Paint(source);
    dest.fill(kUntouched);
    BOOL ok = stretch ? StretchBlt(dest.dc(), c.x, c.y, c.width, c.height, source.dc(), c.sourceX, c.sourceY,
                                   c.sourceWidth, c.sourceHeight, rop)
                      : BitBlt(dest.dc(), c.x, c.y, c.width, c.height, source.dc(), c.sourceX, c.sourceY, rop);
    EXPECT_TRUE(ok);
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 7; ++i)
            ASSERT_EQ(dest.at(i, j), Expected(c, i, j, 5, 4, kUntouched, rop)) << "at " << i << ", " << j;
}

TEST_F(BlitTest, BitBltCopiesOnlyTheSourcesOwnPixelsIntoTheDestination) {
    const Copy cases[] = {
        {1, 1, 3, 2, 1, 1, 3, 2},    // inside both
        {0, 0, 5, 4, 0, 0, 5, 4},    // the whole source
        {2, 1, 5, 5, 2, 1, 5, 5},    // source runs past its right and bottom edges
        {2, 2, 4, 3, -2, -1, 4, 3},  // source starts above and left of the bitmap
        {-2, -1, 5, 4, 0, 0, 5, 4},  // destination starts outside
        {5, 4, 4, 4, 0, 0, 4, 4},    // destination runs past its edges
        {0, 0, 3, 3, 10, 10, 3, 3},  // source entirely outside
        {-9, 0, 3, 3, 0, 0, 3, 3},   // destination entirely outside
    };
    for (DWORD rop : {SRCCOPY, SRCPAINT})
        for (const Copy& c : cases) {
            SCOPED_TRACE(testing::Message() << (rop == SRCCOPY ? "SRCCOPY " : "SRCPAINT ") << c.x << "," << c.y << " "
                                            << c.width << "x" << c.height << " from " << c.sourceX << "," << c.sourceY);
            ExpectCopy(c, rop, false);
        }
}

TEST_F(BlitTest, SrcPaintOrsTheSourceInAndBlackLeavesTheDestination) {
    Canvas source(2, 1), dest(2, 1);
    source.surface().row(0)[0] = 0x000000;
    source.surface().row(0)[1] = 0x0F00F0;
    dest.fill(0x302010);
    EXPECT_TRUE(BitBlt(dest.dc(), 0, 0, 2, 1, source.dc(), 0, 0, SRCPAINT));
    EXPECT_EQ(dest.at(0, 0), 0x302010u);
    EXPECT_EQ(dest.at(1, 0), 0x3F20F0u);
}

TEST_F(BlitTest, StretchBltReplicatesWhenEnlargingAndSamplesWhenShrinking) {
    Canvas source(2, 2), dest(4, 4);
    source.surface().row(0)[0] = 0xFFFFFF;
    source.surface().row(1)[1] = 0xFFFFFF;
    EXPECT_TRUE(StretchBlt(dest.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(dest.art(), Rows({"##..", "##..", "..##", "..##"}));

    Canvas small(2, 2);
    EXPECT_TRUE(StretchBlt(small.dc(), 0, 0, 2, 2, dest.dc(), 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(small.art(), Rows({"#.", ".#"}));
}

TEST_F(BlitTest, StretchBltMapsEveryDestinationPixelIntoTheSource) {
    const Copy cases[] = {
        {0, 0, 7, 6, 0, 0, 5, 4},    // enlarge by uneven factors
        {1, 1, 2, 2, 0, 0, 5, 4},    // shrink
        {0, 0, 7, 6, 2, 1, 4, 4},    // source runs past the bitmap: that part stays
        {-3, -2, 8, 8, 0, 0, 4, 4},  // destination starts outside
        {2, 2, 6, 6, -1, -1, 3, 3},  // source starts outside
        {0, 0, 4, 4, 1, 1, 2, 2},    // twice the size, as the scenes draw their pictures
        {1, 0, 3, 2, 1, 0, 3, 2},    // same size: a plain copy
    };
    for (DWORD rop : {SRCCOPY, SRCPAINT})
        for (const Copy& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.x << "," << c.y << " " << c.width << "x" << c.height << " from " << c.sourceX << ","
                         << c.sourceY << " " << c.sourceWidth << "x" << c.sourceHeight);
            ExpectCopy(c, rop, true);
        }
}

TEST_F(BlitTest, RefusedCopiesChangeNothing) {
    Canvas source(3, 3), dest(3, 3);
    Paint(source);
    dest.fill(kUntouched);
    HDC bare = CreateCompatibleDC({});
    EXPECT_FALSE(StretchBlt(dest.dc(), 0, 0, -2, 2, source.dc(), 0, 0, 2, 2, SRCCOPY)) << "mirroring";
    EXPECT_FALSE(StretchBlt(dest.dc(), 0, 0, 2, 2, source.dc(), 0, 0, 2, -2, SRCCOPY)) << "mirroring";
    EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, -1, 1, source.dc(), 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 2, 2, source.dc(), 0, 0, 0x00660046)) << "an operation we do not offer";
    EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 2, 2, bare, 0, 0, SRCCOPY)) << "a context without a bitmap";
    EXPECT_FALSE(BitBlt(bare, 0, 0, 2, 2, source.dc(), 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dest.dc(), 0, 0, 0, 2, source.dc(), 0, 0, SRCCOPY)) << "nothing to copy";
    EXPECT_TRUE(StretchBlt(dest.dc(), 0, 0, 2, 2, source.dc(), 0, 0, 0, 2, SRCCOPY)) << "nothing to copy";
    DeleteDC(bare);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(dest.at(x, y), kUntouched);
}

// Within one bitmap a copy reads the source as it was before the copy began,
// whichever way it moves.
TEST_F(BlitTest, CopiesWithinOneBitmapBehaveAsThroughACopy) {
    for (bool stretch : {false, true})
        for (DWORD rop : {SRCCOPY, SRCPAINT})
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    SCOPED_TRACE(testing::Message() << "by " << dx << ", " << dy << (stretch ? " stretched" : ""));
                    Canvas canvas(10, 9), copy(10, 9), reference(10, 9);
                    Paint(canvas);
                    Paint(copy);
                    Paint(reference);
                    int w = stretch ? 5 : 6, h = stretch ? 6 : 5;
                    EXPECT_TRUE(StretchBlt(canvas.dc(), 2 + dx, 2 + dy, w, h, canvas.dc(), 2, 2, 6, 5, rop));
                    EXPECT_TRUE(StretchBlt(reference.dc(), 2 + dx, 2 + dy, w, h, copy.dc(), 2, 2, 6, 5, rop));
                    for (int y = 0; y < 9; ++y)
                        for (int x = 0; x < 10; ++x) ASSERT_EQ(canvas.at(x, y), reference.at(x, y)) << x << ", " << y;
                }
}

TEST_F(BlitTest, WindowContextsCopyThroughTheirOriginAndClip) {
    plat::Surface screen(8, 6);
    HDC window = plat::gdi::CreateSurfaceDC(screen, 2, 1, {3, 2, 6, 5});
    Canvas picture(8, 8);
    picture.fill(0xFFFFFF);
    EXPECT_TRUE(BitBlt(window, -2, -1, 8, 6, picture.dc(), 0, 0, SRCCOPY));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(screen.row(y)[x] != 0, x >= 3 && x < 6 && y >= 2 && y < 5) << x << ", " << y;

    // Read back from the window: only its clip holds its own pixels.
    Canvas back(8, 6);
    back.fill(kUntouched);
    EXPECT_TRUE(BitBlt(back.dc(), 0, 0, 8, 6, window, -2, -1, SRCCOPY));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(back.at(x, y), x >= 3 && x < 6 && y >= 2 && y < 5 ? 0xFFFFFFu : kUntouched) << x << ", " << y;

    screen.takeDirty();
    picture.fill(0x123456);  // new pixels everywhere, so the whole clip changes
    BitBlt(window, 0, 0, 8, 8, picture.dc(), 0, 0, SRCCOPY);
    plat::PixelRect dirty = screen.dirty();
    EXPECT_TRUE(dirty.left == 3 && dirty.top == 2 && dirty.right == 6 && dirty.bottom == 5) << "marks what it wrote";
    DeleteDC(window);
}

}  // namespace

namespace {

// A full-screen copy of a buffer that differs in a few pixels must leave only
// those marked as changed, so the backend presents no more than that.
TEST_F(BlitTest, ACopyMarksOnlyThePixelsThatChanged) {
    Canvas source(40, 30), dest(40, 30);
    source.surface().row(7)[12] = 0xFF0000;
    source.surface().row(20)[5] = 0x00FF00;
    dest.surface().takeDirty();
    ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 40, 30, source.dc(), 0, 0, SRCCOPY));
    const plat::PixelRect dirty = dest.surface().takeDirty();
    EXPECT_EQ(dirty.left, 5);
    EXPECT_EQ(dirty.top, 7);
    EXPECT_EQ(dirty.right, 13);
    EXPECT_EQ(dirty.bottom, 21);
    EXPECT_EQ(dest.at(12, 7), 0xFF0000u);
    EXPECT_EQ(dest.at(5, 20), 0x00FF00u);

    ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 40, 30, source.dc(), 0, 0, SRCCOPY));
    EXPECT_TRUE(dest.surface().takeDirty().empty()) << "an identical copy changes nothing";
}

// The changed span of a row is found a block at a time: its ends land on the
// changed pixels wherever they sit, on a block's edge or beside it.
TEST_F(BlitTest, TheChangedSpanOfAWideRowEndsOnItsChangedPixels) {
    const struct {
        int first, last;  // the changed pixels of row 3, inclusive
    } cases[] = {{0, 0}, {15, 16}, {16, 31}, {17, 17}, {31, 32}, {0, 199}, {183, 199}, {184, 184}, {47, 152}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        Canvas source(200, 6), dest(200, 6);
        source.surface().row(3)[c.first] = 0xFF0000;
        source.surface().row(3)[c.last] = 0x0000FF;
        dest.surface().takeDirty();
        ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 200, 6, source.dc(), 0, 0, SRCCOPY));
        const plat::PixelRect dirty = dest.surface().takeDirty();
        EXPECT_EQ(dirty.left, c.first);
        EXPECT_EQ(dirty.right, c.last + 1);
        EXPECT_EQ(dirty.top, 3);
        EXPECT_EQ(dirty.bottom, 4);
        EXPECT_EQ(dest.at(c.first, 3), c.first == c.last ? 0x0000FFu : 0xFF0000u);
        EXPECT_EQ(dest.at(c.last, 3), 0x0000FFu);
    }
}

}  // namespace
