/*
 * Checks the arithmetic and drawing that the line scenes build on: cutting doubles down to 16-bit
 * coordinates, turning points about the axes, and plotting a projected point on a device context.
 * The first two parts are table-driven and need no screen. The plotting tests create a screen of a
 * chosen size, draw through sceneContext.screenDc, then read back both the pixels and the
 * context's current position, which carries state from one plot to the next.
 */
#include "scenes/geometry_kit.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/kernel/objects.h"
#include "scene_test.h"

namespace {

// Pi / 2 radians, which is 90 degrees: it takes the x axis onto the y axis in ZByHalfTurn.
constexpr double halfTurn = std::numbers::pi / 2;

// The fraction goes towards zero first, then the whole number wraps modulo 65536: 40000.7 becomes
// 40000, then 40000 - 65536 = -25536. The 1e12 row lies beyond 32 bits and must still give its low
// 16 bits, 4096.
TEST(ToCoordinateTest, DropsTheFractionAndKeepsTheLow16Bits)
{
    const struct {
        double value;
        short coordinate;
    } cases[] = {
        {87.758, 87},       {-87.758, -87},           {0.999, 0},
        {-0.999, 0},        {32767.9, 32767},         {32768.0, -32768},
        {40000.7, -25536},  {-32768.5, -32768},       {-32769.5, 32767},
        {65536.0 + 5.5, 5}, {-65536.0 * 3 - 2.5, -2}, {1e12 + 0.25, 4096},
        {2147483647.5, -1}, {-2147483648.5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToCoordinate(c.value), c.coordinate) << c.value;
}

enum class Operation { X, Y, Z, SpinAndTilt };

struct TurnCase {
    const char* name;
    Operation operation;
    // In radians. For SpinAndTilt it sets the spin alone; the tilt is applied even when this is 0.
    double angle;
    Point3 before, after;
};

void PrintTo(const TurnCase& c, std::ostream* os)
{
    *os << c.name;
}

class Turns : public ::testing::TestWithParam<TurnCase> {};

// Expected values are truncated, not rounded: ZByHalf turns (100, 0, 0) into 87.758 and 47.94,
// stored as 87 and 47. A change to rounding would show here as 88 and 48.
TEST_P(Turns, GiveTheTruncatedCoordinates)
{
    const TurnCase& c = GetParam();
    // The turns write their results back into the coordinates passed, so they work on a copy and
    // the case stays as given.
    Point3 p = c.before;
    switch (c.operation) {
    case Operation::X:
        RotateX(p.x, p.y, p.z, c.angle);
        break;
    case Operation::Y:
        RotateY(p.x, p.y, p.z, c.angle);
        break;
    case Operation::Z:
        RotateZ(p.x, p.y, p.z, c.angle);
        break;
    case Operation::SpinAndTilt:
        SpinAndTilt(p.x, p.y, p.z, c.angle);
        break;
    }
    EXPECT_EQ(p.x, c.after.x);
    EXPECT_EQ(p.y, c.after.y);
    EXPECT_EQ(p.z, c.after.z);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kit, Turns, ::testing::Values(
    TurnCase{"XByZero", Operation::X, 0.0, {-5, 7, 300}, {-5, 7, 300}},
    TurnCase{"YByZero", Operation::Y, 0.0, {-5, 7, 300}, {-5, 7, 300}},
    TurnCase{"ZByZero", Operation::Z, 0.0, {-5, 7, 300}, {-5, 7, 300}},
    TurnCase{"ZByHalf", Operation::Z, 0.5, {100, 0, 0}, {87, 47, 0}},
    TurnCase{"XByHalf", Operation::X, 0.5, {0, 100, 0}, {0, 87, 47}},
    TurnCase{"YByHalfTurn", Operation::Y, halfTurn, {100, 0, 0}, {0, 0, -100}},
    TurnCase{"ZByHalfTurn", Operation::Z, halfTurn, {100, 0, 0}, {0, 100, 0}},
    TurnCase{"XByHalfTurn", Operation::X, halfTurn, {0, 100, 0}, {0, 0, 100}},
    // Each new coordinate is made from the old ones, not from one just stored.
    TurnCase{"XUsesTheOldY", Operation::X, 0.5, {9, 100, 50}, {9, 63, 91}},
    TurnCase{"YUsesTheOldX", Operation::Y, 0.5, {100, 9, 50}, {111, 9, -4}},
    TurnCase{"ZUsesTheOldX", Operation::Z, 0.5, {100, 100, 9}, {39, 135, 9}},
    // 42426.4 wraps; the x of 1e-12 truncates to 0.
    TurnCase{"ZWrapsBeyond32767", Operation::Z, std::numbers::pi / 4, {30000, 30000, 0}, {0, -23110, 0}},
    // The spin's z of 47.94 is stored as 47 before the tilt: not (87, -22, 42).
    TurnCase{"SpinAndTiltStoresTheSpinsZ", Operation::SpinAndTilt, -0.5, {100, 0, 0}, {87, -22, 41}},
    TurnCase{"SpinAndTiltOfTheYAxis", Operation::SpinAndTilt, -0.5, {0, 100, 0}, {0, 87, 47}},
    TurnCase{"SpinZeroStillTilts", Operation::SpinAndTilt, 0.0, {0, 100, 0}, {0, 87, 47}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class PlotProjectedTest : public SceneTest {
protected:
    // MoveTo returns the previous position packed in a DWORD, x in the low word and y in the high
    // one; the casts to short restore negative values. Reading also moves the position to (0, 0),
    // so a test must keep the result instead of asking twice.
    static POINT Position()
    {
        DWORD position = MoveTo(sceneContext.screenDc, 0, 0);
        return {short(LOWORD(position)), short(HIWORD(position))};
    }
};

constexpr COLORREF red = RGB(255, 0, 0);

// The screen's y grows downward, so a point's y is subtracted from the centre: (10, 20) on 640 x
// 480 lands at 320 + 10 = 330 and 240 - 20 = 220. Mode 0 sets a single pixel and leaves the
// current position on it.
TEST_F(PlotProjectedTest, PutsTheOriginAtTheCentreWithYUpward)
{
    const struct {
        short right, bottom;
        short x, y;
        int screenX, screenY;
    } cases[] = {
        {640, 480, 10, 20, 330, 220}, {640, 480, 0, 0, 320, 240}, {640, 480, -320, -239, 0, 479},
        {641, 481, 0, 0, 320, 240},  // the halves truncate
        {5, 3, 2, 1, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.right << "x" << c.bottom << " at " << c.x << "," << c.y);
        // A fresh screen for each case keeps earlier points out of the count of one below.
        screen.emplace(c.right, c.bottom);
        PlotProjected(0, 0, c.right, c.bottom, sceneContext.screenDc, c.x, c.y, 0, PS_SOLID, red);
        EXPECT_EQ(screen->pixel(c.screenX, c.screenY), red);
        EXPECT_EQ(screen->nonBlackCount(), 1);
        POINT position = Position();
        EXPECT_EQ(position.x, c.screenX);
        EXPECT_EQ(position.y, c.screenY);
        screen.reset();
    }
}

TEST_F(PlotProjectedTest, LeavesLeftAndTopOutAndWrapsTheSum)
{
    screen.emplace(64, 48);
    // Only the rectangle's size counts: the centre of (10, 10, 74, 58) is (32, 24).
    PlotProjected(10, 10, 74, 58, sceneContext.screenDc, 0, 0, 0, PS_SOLID, red);
    EXPECT_EQ(screen->pixel(32, 24), red);
    // The sums pass 32767 and wrap: 320 + 32767 = 33087 becomes -32449, and 240 + 32767 = 33007
    // becomes -32529. The point is off the screen, yet the position still moves there, and the
    // pixel count stays at the one from the first plot.
    PlotProjected(0, 0, 640, 480, sceneContext.screenDc, 32767, -32767, 0, PS_SOLID, red);
    POINT position = Position();
    EXPECT_EQ(position.x, -32449);
    EXPECT_EQ(position.y, -32529);
    EXPECT_EQ(screen->nonBlackCount(), 1);
}

TEST_F(PlotProjectedTest, LineModeJoinsFromTheCurrentPositionWithAPenItDeletes)
{
    screen.emplace(40, 40);
    // Counted after the screen exists, so that its own objects are in both counts and a pen left
    // over by the line would show as a difference.
    plat::ObjectCounts open = plat::LiveObjects();
    // Mode 0 sets the line's start at (10, 20); the mode 1 call then draws from there towards (30,
    // 20), covering x from 10 to 29, which makes 20 pixels.
    PlotProjected(0, 0, 40, 40, sceneContext.screenDc, -10, 0, 0, PS_SOLID, red);
    PlotProjected(0, 0, 40, 40, sceneContext.screenDc, 10, 0, 1, PS_SOLID, red);
    for (int x = 10; x < 30; ++x)
        EXPECT_EQ(screen->pixel(x, 20), red) << x;
    EXPECT_EQ(screen->pixel(30, 20), 0u) << "the end point is left out";
    EXPECT_EQ(screen->nonBlackCount(), 20);
    EXPECT_EQ(plat::LiveObjects(), open) << plat::LiveObjects().describe();
}

}  // namespace
