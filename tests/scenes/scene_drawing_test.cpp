/*
 * Checks to the pixel what FillBlack and PlotPoint draw on an 8 x 8 screen. The fills run over
 * white, so that a pixel wrongly left or blackened shows. The PlotPoint tests also depend on what
 * the device context keeps between calls: the current position, from which the next line starts,
 * and the selected pen.
 */
#include <gtest/gtest.h>

#include "platform/kernel/objects.h"
#include "scene_test.h"
#include "scenes/scene_drawing.h"

namespace {

constexpr COLORREF white = RGB(255, 255, 255);

struct FillCase {
    const char* name;
    short x, y, width, height;
};

// GoogleTest finds this through the argument's namespace and prints a failing case by its name
// instead of its raw bytes.
void PrintTo(const FillCase& c, std::ostream* os)
{
    *os << c.name;
}

class FillBlackTest : public SceneTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillBlackTest, BlackensExactlyTheRectangleWithoutItsRightAndBottomEdges)
{
    const FillCase& c = GetParam();
    screen.emplace(8, 8);
    screen->fill(white);
    FillBlack(sceneContext.screenDc, c.x, c.y, c.width, c.height);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // OverTopLeft covers x from -2 to 1 and y from -3 to 1, so only the 2 x 2 corner turns
            // black; a zero width or height leaves no pixel inside.
            bool inside = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
            EXPECT_EQ(screen->pixel(x, y), inside ? 0 : white) << "at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Rectangles, FillBlackTest,
                         ::testing::Values(FillCase{"Inner", 1, 2, 3, 4}, FillCase{"ZeroWidth", 2, 2, 0, 5},
                                           FillCase{"ZeroHeight", 2, 2, 5, 0}, FillCase{"OverTopLeft", -2, -3, 4, 5},
                                           FillCase{"OverBottomRight", 6, 5, 10, 10}, FillCase{"Whole", 0, 0, 8, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

class PlotPointTest : public SceneTest {};

TEST_F(PlotPointTest, PointModeSetsThePixelAndStartsTheNextLineThere)
{
    screen.emplace(8, 8);
    COLORREF red = RGB(255, 0, 0);
    PlotPoint(sceneContext.screenDc, 2, 3, 0, PS_SOLID, red);
    EXPECT_EQ(screen->nonBlackCount(), 1);
    EXPECT_EQ(screen->pixel(2, 3), red);
    PlotPoint(sceneContext.screenDc, 6, 3, 1, PS_SOLID, PALETTEINDEX(19));
    // The line covers its start and leaves out its end point.
    for (int x = 2; x < 6; ++x)
        EXPECT_EQ(screen->pixel(x, 3), PaletteColour(19)) << x;
    EXPECT_EQ(screen->pixel(6, 3), 0u);
    // These are x 2 to 5, the red point having been drawn over by the line.
    EXPECT_EQ(screen->nonBlackCount(), 4);
    // The position was left at the end point.
    PlotPoint(sceneContext.screenDc, 6, 6, 1, PS_SOLID, red);
    EXPECT_EQ(screen->pixel(6, 3), red);
    EXPECT_EQ(screen->pixel(6, 5), red);
    EXPECT_EQ(screen->pixel(6, 6), 0u);
}

TEST_F(PlotPointTest, LineModeLeavesThePreviousPenSelectedAndNoPenBehind)
{
    screen.emplace(8, 8);
    HDC dc = sceneContext.screenDc;
    HPEN mine = CreatePen(PS_SOLID, 1, white);
    HPEN original = SelectObject(dc, mine);
    // Counted with the test's own pen already made, so a difference can only be what PlotPoint
    // leaves.
    plat::ObjectCounts before = plat::LiveObjects();
    PlotPoint(dc, 5, 5, 1, PS_DOT, RGB(0, 0, 255));
    EXPECT_EQ(plat::LiveObjects(), before) << plat::LiveObjects().describe();
    EXPECT_EQ(SelectObject(dc, original), mine);
    DeleteObject(mine);
    EXPECT_EQ(screen->pixel(0, 0), RGB(0, 0, 255));
}

}  // namespace
