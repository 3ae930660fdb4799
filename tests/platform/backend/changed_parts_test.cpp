// A frame's damage cut down to what differs from the picture shown, in the
// order an X server takes as a clip without sorting.
#include "platform/backend/changed_parts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/gdi/damage.h"

namespace plat::test {
namespace {

constexpr int kW = 200, kH = 120;

struct Frames {
    std::vector<std::uint32_t> shown = std::vector<std::uint32_t>(std::size_t(kW) * kH, 0);
    Surface now{kW, kH};
    Damage damage;
    TileMask tiles;  // what drawing marked, finer than the damage

    Frames() {
        for (int y = 0; y < kH; ++y) std::fill_n(now.row(y), kW, 0u);
        tiles.resize(kW, kH);
    }
    bool differs(int x, int y) const { return now.row(y)[x] != shown[std::size_t(y) * kW + x]; }
    // Writes `r` in a colour, as drawing does, and marks it.
    void draw(const PixelRect& r, std::uint32_t colour) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) now.row(y)[x] = colour;
        damage.add(r);
        tiles.mark(r);
    }
    void plot(int x, int y, std::uint32_t colour) {
        now.row(y)[x] = colour;
        tiles.markPixel(x, y);
    }
    // Read where the damage says, or only in the marked tiles.
    std::vector<PixelRect> parts(bool inTiles = true) const {
        return ChangedParts(shown.data(), kW, now, damage.rects(), inTiles ? &tiles : nullptr);
    }
};

// The promises on `parts`: they cover every changed pixel, lie within the
// damage's bounds, are YX-banded, and hold at most four times the changed
// pixels (the goal for what is sent).
void ExpectSound(const Frames& f, const std::vector<PixelRect>& parts, const std::string& what) {
    std::vector<char> covered(std::size_t(kW) * kH, 0);
    long area = 0, changed = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const PixelRect& p = parts[i];
        ASSERT_FALSE(p.empty()) << what;
        ASSERT_TRUE(f.damage.bounds().contains(p)) << what << ": part " << i << " leaves the damage";
        if (i > 0) {
            const PixelRect& q = parts[i - 1];
            const bool sameBand = q.top == p.top && q.bottom == p.bottom;
            ASSERT_TRUE(sameBand ? q.right < p.left : q.bottom <= p.top)
                << what << ": parts " << i - 1 << ", " << i << " are not YX-banded";
        }
        area += long(p.width()) * p.height();
        for (int y = p.top; y < p.bottom; ++y)
            for (int x = p.left; x < p.right; ++x) covered[std::size_t(y) * kW + x] = 1;
    }
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            changed += f.differs(x, y);
            ASSERT_TRUE(!f.differs(x, y) || covered[std::size_t(y) * kW + x]) << what << ": " << x << "," << y;
        }
    EXPECT_LE(area, 4 * changed) << what;
}

TEST(ChangedParts, SeededFramesAreCoveredExactlyAndBanded) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 random(seed);
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        Frames f;
        // An earlier frame on the screen, partly drawn over again below.
        for (int i = 0; i < 30; ++i) {
            const int x = pick(kW - 20), y = pick(kH - 20);
            for (int yy = y; yy < y + pick(20) + 1; ++yy)
                for (int xx = x; xx < x + pick(20) + 1; ++xx) f.shown[std::size_t(yy) * kW + xx] = 0xFF00FF;
        }
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) f.now.row(y)[x] = f.shown[std::size_t(y) * kW + x];
        for (int i = 0, n = 5 + pick(60); i < n; ++i) {
            const int x = pick(kW - 40), y = pick(kH - 30);
            const std::uint32_t colour = random() % 3 == 0 ? 0xFF00FF : random() & 0xFFFFFF;
            switch (pick(4)) {
                case 0: f.draw({x, y, x + 1, y + 1}, colour); break;
                case 1: f.draw({x, y, x + 1 + pick(30), y + 1}, colour); break;
                case 2:  // a thin diagonal, marked as a line is: by its box
                    for (int k = 0; k < 25; ++k) f.plot(x + k, y + k, colour);
                    f.damage.add({x, y, x + 25, y + 25});
                    break;
                default: f.draw({x, y, x + 2 + pick(30), y + 2 + pick(25)}, colour); break;
            }
        }
        ExpectSound(f, f.parts(), "seed " + std::to_string(seed));
        ExpectSound(f, f.parts(false), "seed " + std::to_string(seed) + " without tiles");
    }
}

TEST(ChangedParts, AThinDiagonalInItsBoxGoesAsFewRowsAPartNotAsItsBox) {
    Frames f;
    for (int k = 0; k < 99; ++k) f.plot(20 + k, 10 + k, 0xFFFFFF);
    f.damage.add({20, 10, 119, 109});
    const std::vector<PixelRect> parts = f.parts();
    ExpectSound(f, parts, "diagonal");
    long area = 0;
    for (const PixelRect& p : parts) area += long(p.width()) * p.height();
    EXPECT_EQ(area, 33 * 9) << "three rows a part; the box is 9 801";
    EXPECT_EQ(parts.size(), 33u);
}

TEST(ChangedParts, RowsOfTheSameRunsAreOneBandAndNothingChangedIsNothingSent) {
    Frames f;
    f.draw({10, 10, 40, 50}, 0x00FF00);
    f.draw({60, 20, 70, 30}, 0x00FF00);
    EXPECT_EQ(f.parts(),
              (std::vector<PixelRect>{{10, 10, 40, 20}, {10, 20, 40, 30}, {60, 20, 70, 30}, {10, 30, 40, 50}}));
    Frames still;
    still.damage.add({0, 0, kW, kH});  // written over with what was there
    EXPECT_TRUE(still.parts().empty());
}

TEST(ChangedParts, APartStartingWithinATileRowIsReadThoughThoseAboveItWereNotWritten) {
    Frames f;
    f.damage.add({0, 0, 16, 40});  // damaged, never written
    f.draw({100, 3, 108, 6}, 0xFFFFFF);
    ExpectSound(f, f.parts(), "a part from row 3");
    EXPECT_EQ(f.parts(), (std::vector<PixelRect>{{100, 3, 108, 6}}));
}

// A row thick with runs (a figure wiped at once) goes as one part, not as
// its runs; one as thin goes as its runs.
TEST(ChangedParts, ARowThickWithRunsIsOnePartAThinOneItsRuns) {
    Frames f;
    for (int k = 0; k < 8; ++k) f.draw({10 + 20 * k, 40, 20 + 20 * k, 41}, 0xFFFFFF);  // 10 on, 10 off
    for (int k = 0; k < 8; ++k) f.draw({10 + 20 * k, 80, 13 + 20 * k, 81}, 0xFFFFFF);  // 3 on, 17 off
    const std::vector<PixelRect> parts = f.parts();
    ExpectSound(f, parts, "rows of runs");
    ASSERT_EQ(parts.size(), 9u);
    EXPECT_EQ(parts.front(), (PixelRect{10, 40, 160, 41}));
    EXPECT_EQ(parts[1], (PixelRect{10, 80, 13, 81}));
}

TEST(ChangedParts, RowsChangedFromEdgeToEdgeAreOnePart) {
    Frames f;
    f.draw({0, 50, kW, 53}, 0x123456);  // wider than the 64 pixels compared at a time
    EXPECT_EQ(f.parts(), (std::vector<PixelRect>{{0, 50, kW, 53}}));
}

}  // namespace
}  // namespace plat::test
