#include "platform/backend/sdl/display_layout.h"

#include <gtest/gtest.h>

namespace plat::test {
namespace {

TEST(DisplayLayout, RealPixelsOnTheLayersScreen) {
    // Two monitors side by side, the left one left of the desktop's origin.
    const auto layout = sdl::MakeDisplayLayout({{0, 0, 1920, 1080}, {-1280, 100, 0, 1124}}, 3);
    EXPECT_EQ(layout.bounds.left, -1280);
    EXPECT_EQ(layout.layerWidth(), 3200 / 3);
    EXPECT_EQ(layout.layerHeight(), 1124 / 3);
    struct Case {
        int real, layer;
    };
    const Case xs[] = {
        {-1280, 0},   {-1278, 0},   {-1277, 1},   {0, 426},  {1914, 1064},
        {1915, 1065}, {1919, 1065}, {1920, 1065}, {-5000, 0}};  // the 2 real pixels past 1065 make no whole one
    for (const Case& c : xs) EXPECT_EQ(layout.toLayerX(c.real), c.layer) << "x " << c.real;
    const Case ys[] = {{0, 0}, {2, 0}, {3, 1}, {1121, 373}, {1123, 373}, {-3, 0}};
    for (const Case& c : ys) EXPECT_EQ(layout.toLayerY(c.real), c.layer) << "y " << c.real;
    // A layer pixel's corner maps back onto the same layer pixel.
    for (int x : {0, 1, 426, 1065}) EXPECT_EQ(layout.toLayerX(layout.toRealX(x)), x);
}

}  // namespace
}  // namespace plat::test
