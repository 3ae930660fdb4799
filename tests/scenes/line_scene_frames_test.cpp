// What the line scenes leave on the screen from frame to frame: the spinning
// curve draws each frame over the ones before it, the islands show only the
// frame just drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "scene_test.h"
#include "scenes/island_outlines.h"
#include "scenes/spinning_curve.h"
#include "scenes/tumbling_islands.h"

namespace {

class LineSceneFramesTest : public SceneTest {
protected:
    std::vector<COLORREF> Pixels() const
    {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < screen->height(); ++y)
            for (int x = 0; x < screen->width(); ++x)
                pixels.push_back(screen->pixel(x, y));
        return pixels;
    }
};

// The 63 frames of a cycle pile up into the spun figure: every pixel a frame
// drew is still there after the next, and the figure ends far larger than
// the first frame.
TEST_F(LineSceneFramesTest, TheCurvesFramesStayOnTheScreen)
{
    screen.emplace(320, 240);
    srand(3);
    SpinningCurveTick(sceneContext.saverWindow);
    std::vector<COLORREF> before = Pixels();
    const auto firstFrame = std::count_if(before.begin(), before.end(), [](COLORREF p) { return p != 0; });
    ASSERT_GT(firstFrame, 100);
    for (int frame = 2; frame <= 63; ++frame) {
        SpinningCurveTick(sceneContext.saverWindow);
        std::vector<COLORREF> after = Pixels();
        int lost = 0;
        for (std::size_t i = 0; i < after.size(); ++i)
            lost += before[i] != 0 && after[i] != before[i];
        ASSERT_EQ(lost, 0) << "pixels of earlier frames gone after frame " << frame;
        before = after;
    }
    EXPECT_GT(screen->nonBlackCount(), 4 * firstFrame);
}

// The tumble of one outline point, as the islands draw it.
Point3 Tumbled(Point3 p, double angle)
{
    RotateX(p.x, p.y, p.z, angle);
    RotateY(p.x, p.y, p.z, angle);
    RotateZ(p.x, p.y, p.z, angle);
    SpinAndTilt(p.x, p.y, p.z, -0.5);
    return p;
}

// Tick after tick the figure turns and moves on; the screen shows it alone,
// in its one colour, with nothing left of the frames before.
TEST_F(LineSceneFramesTest, TheIslandsShowOnlyTheLastFrame)
{
    const int W = 640, H = 480;
    screen.emplace(W, H);
    const TumblingIslandsState& islands = tumblingIslandsState;
    srand(12);
    for (int tick = 1; tick <= 40; ++tick) {
        SCOPED_TRACE(::testing::Message() << "tick " << tick);
        TumblingIslandsTick(sceneContext.saverWindow);
        const IslandOutline& outline = islandOutlines[islands.islandIndex];
        int left = W, top = H, right = 0, bottom = 0;
        for (int j = 0; j < outline.pointCount; ++j) {
            Point3 p = Tumbled(outline.points[j], islands.islandAngle);
            left = std::min(left, p.x + islands.islandX);
            top = std::min(top, p.y + islands.islandY);
            right = std::max(right, p.x + islands.islandX + 1);
            bottom = std::max(bottom, p.y + islands.islandY + 1);
        }
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, W);
        bottom = std::min(bottom, H);
        const int inside = screen->nonBlackCount(left, top, right, bottom);
        ASSERT_GT(inside, outline.pointCount);
        ASSERT_EQ(screen->nonBlackCount(), inside) << "drawn outside the frame's figure";
        const COLORREF colour = PaletteColour(islands.islandColorCounter / 10);
        const std::vector<COLORREF> pixels = Pixels();
        ASSERT_TRUE(std::all_of(pixels.begin(), pixels.end(), [&](COLORREF p) { return p == 0 || p == colour; }))
            << "one colour";
    }
}

}  // namespace
