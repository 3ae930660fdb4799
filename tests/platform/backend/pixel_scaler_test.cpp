/*
 * Checks the drawing of a layer picture onto real pixels at a whole-number scale, and the rounding
 * division it is measured by. Source pixels hold numbers that tell their position, and
 * destinations start out filled with a marker, so both a misplaced pixel and a stray write show
 * up.
 */
#include "platform/backend/pixel_scaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace plat::test {
namespace {

constexpr std::uint32_t kUntouched = 0xDEADBEEF;

// Row times 100 plus column: pixel (3, 1) holds 103. The numbers stay distinct up to a width of
// 100.
Surface Numbered(int w, int h) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.row(y)[x] = std::uint32_t(y * 100 + x);
    return s;
}

// The picture points into the vector's memory. Moving the struct keeps that valid, but a copy's
// picture would still point at the original's pixels.
struct Scaled {
    std::vector<std::uint32_t> pixels;
    RealPicture picture;
};

Scaled Blank(int w, int h, int pitch) {
    Scaled s{std::vector<std::uint32_t>(std::size_t(pitch * h), kUntouched), {}};
    s.picture = {s.pixels.data(), w, h, pitch};
    return s;
}

TEST(PixelScaler, FloorDivRoundsDownOnBothSides) {
    // Plain C++ division rounds toward zero and would give 0 for -1 / 2, where -1 is wanted.
    const int cases[][3] = {{0, 2, 0},   {1, 2, 0},   {2, 2, 1},   {5, 3, 1},
                            {-1, 2, -1}, {-2, 2, -1}, {-3, 2, -2}, {-7, 3, -3}};
    for (const auto& c : cases) EXPECT_EQ(FloorDiv(c[0], c[1]), c[2]) << c[0] << " / " << c[1];
}

TEST(PixelScaler, EveryRealPixelShowsTheLayerPixelItLiesIn) {
    const Surface source = Numbered(5, 4);
    struct Case {
        int scale, offsetX, offsetY;
    };
    for (const Case& c : {Case{1, 0, 0}, Case{1, 2, 1}, Case{2, 0, 0}, Case{3, 0, 0}, Case{2, 1, 3}, Case{3, 4, 2}}) {
        // Rows are 16 pixels apart but only 13 wide; the three spare columns must keep the marker.
        Scaled dest = Blank(13, 11, 16);
        const PixelRect shown = BlowUp(source, source.bounds(), dest.picture, c.offsetX, c.offsetY, c.scale);
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 16; ++x) {
                const std::uint32_t got = dest.pixels[std::size_t(y * 16 + x)];
                const int sx = FloorDiv(x + c.offsetX, c.scale), sy = FloorDiv(y + c.offsetY, c.scale);
                // No lower bounds are needed, since no offset in the table is negative.
                const bool inside = x < 13 && sx < 5 && sy < 4;
                ASSERT_EQ(got, inside ? source.row(sy)[sx] : kUntouched)
                    << "scale " << c.scale << " offset " << c.offsetX << "," << c.offsetY << " at " << x << "," << y;
                ASSERT_EQ(inside, x >= shown.left && x < shown.right && y >= shown.top && y < shown.bottom);
            }
    }
}

TEST(PixelScaler, CopiesOnlyThePartAsked) {
    const Surface source = Numbered(6, 6);
    Scaled dest = Blank(12, 12, 12);
    // Columns 2 and 3 of row 1, doubled, fill columns 4 to 7 of rows 2 and 3. The last argument is
    // ORed into each pixel written.
    const PixelRect shown = BlowUp(source, {2, 1, 4, 2}, dest.picture, 0, 0, 2, 0xFF000000u);
    EXPECT_EQ(shown.left, 4);
    EXPECT_EQ(shown.top, 2);
    EXPECT_EQ(shown.right, 8);
    EXPECT_EQ(shown.bottom, 4);
    int written = 0;
    for (std::uint32_t p : dest.pixels) written += p != kUntouched;
    EXPECT_EQ(written, 4 * 2);
    EXPECT_EQ(dest.pixels[3 * 12 + 7], 0xFF000000u | 103u);
}

TEST(PixelScaler, PartsOutsideEitherPictureDrawNothing) {
    const Surface source = Numbered(4, 4);
    Scaled dest = Blank(8, 8, 8);
    // Column 4 is just past the source. In the next two calls the offsets push the 8 drawn pixels
    // off the left and the right of the destination.
    EXPECT_TRUE(BlowUp(source, {4, 0, 9, 4}, dest.picture, 0, 0, 2).empty());
    EXPECT_TRUE(BlowUp(source, {0, 0, 4, 4}, dest.picture, 100, 0, 2).empty());
    EXPECT_TRUE(BlowUp(source, {0, 0, 4, 4}, dest.picture, -20, 0, 2).empty());
    for (std::uint32_t p : dest.pixels) EXPECT_EQ(p, kUntouched);
}

}  // namespace
}  // namespace plat::test
