// The changed parts of a surface stay a short list of small rectangles.
#include "platform/gdi/damage.h"

#include <gtest/gtest.h>

namespace {

using plat::Damage;
using plat::PixelRect;

// Overlapping rectangles count twice here. The width is widened before the multiplication, so the
// product is formed in 64 bits.
long long Area(const Damage& d) {
    long long a = 0;
    for (const PixelRect& r : d.rects()) a += (long long)r.width() * r.height();
    return a;
}

TEST(Damage, FarPartsStayApartAndNearOnesMerge) {
    struct Case {
        const char* what;
        std::vector<PixelRect> added;
        std::vector<PixelRect> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"opposite corners", {{0, 0, 3, 3}, {1900, 1000, 1920, 1080}}, {{0, 0, 3, 3}, {1900, 1000, 1920, 1080}}},
        {"overlapping", {{0, 0, 4, 4}, {2, 2, 6, 6}}, {{0, 0, 6, 6}}},
        {"a few pixels apart", {{0, 0, 4, 4}, {10, 0, 12, 4}}, {{0, 0, 12, 4}}},
        {"held by one already there", {{0, 0, 10, 10}, {2, 2, 3, 3}}, {{0, 0, 10, 10}}},
        {"rows of a line", {{5, 0, 6, 1}, {6, 1, 7, 2}, {7, 2, 8, 3}}, {{5, 0, 8, 3}}},
        {"empty ones", {{}, {4, 4, 4, 9}}, {}},
        {"a merge that reaches a third", {{0, 0, 2, 2}, {40, 0, 42, 2}, {0, 0, 42, 2}}, {{0, 0, 42, 2}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case starts empty and adds in the listed order. The comparison covers the order of
        // the resulting list too. In the last case one strip covers two separate squares, and a
        // single rectangle must remain.
        Damage d;
        for (const PixelRect& r : c.added) d.add(r);
        EXPECT_EQ(d.rects(), c.expected) << c.what;
    }
}

TEST(Damage, PastTheLimitANewPartJoinsTheNearestInArea) {
    Damage d;
    // Forty 3 x 3 squares, 100 columns apart and alternately at rows 0 and 500. The last has i =
    // 39 and covers columns 3900 to 3902 and rows 500 to 502, hence the bounds 3903 and 503 below.
    for (int i = 0; i < 40; ++i) d.add({i * 100, (i % 2) * 500, i * 100 + 3, (i % 2) * 500 + 3});
    EXPECT_LE(d.rects().size(), Damage::kMaxRects);
    EXPECT_EQ(d.bounds(), (PixelRect{0, 0, 3903, 503}));
    EXPECT_LT(Area(d), 3903LL * 503 / 4) << "far less than the bounding box";
    // Compares each pair once.
    for (std::size_t i = 0; i < d.rects().size(); ++i)
        for (std::size_t j = i + 1; j < d.rects().size(); ++j)
            EXPECT_TRUE(d.rects()[i].intersect(d.rects()[j]).empty()) << "parts do not overlap";
}

}  // namespace
