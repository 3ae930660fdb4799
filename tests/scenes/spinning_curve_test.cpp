#include "scenes/spinning_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/kernel/objects.h"
#include "scene_test.h"

namespace {

SpinningCurveState& curve = spinningCurveState;

constexpr double step = double(0.1f);
constexpr COLORREF marker = RGB(1, 2, 3);  // in no palette entry
constexpr POINT away = {-30000, -30000};

// The curve a rebuild is to make from the generator's draws: ten control
// points, x = W/3 - rnd(2(W/3)) and y, z = W/5 - rnd(W/2) (on a 640-wide
// screen x in -212..213, y and z in -191..128), then eight quadratic Bezier
// pieces through their midpoints, each at t = 0, 0.1, ... 1.0, in closed
// form; then the colour index.
struct ForeseenCurve {
    std::vector<Point3> samples;
    int colour;
};

ForeseenCurve Foresee(ClassicRand& draws, int W)
{
    int c[10][3];
    for (auto& point : c) {
        point[0] = W / 3 - draws.rnd(2 * (W / 3));
        point[1] = W / 5 - draws.rnd(W / 2);
        point[2] = W / 5 - draws.rnd(W / 2);
    }
    ForeseenCurve foreseen;
    for (int i = 1; i <= 8; ++i) {
        double t = 0;
        for (int k = 0; k <= 10; ++k, t += step) {
            short sample[3];
            for (int axis = 0; axis < 3; ++axis) {
                int p0 = (c[i - 1][axis] + c[i][axis]) / 2, p1 = c[i][axis], p2 = (c[i][axis] + c[i + 1][axis]) / 2;
                sample[axis] = short(std::trunc(p0 + 2 * t * (p1 - p0) + t * t * (p0 - 2 * p1 + p2)));
            }
            foreseen.samples.push_back({sample[0], sample[1], sample[2]});
        }
    }
    foreseen.colour = draws.rnd(19) + 1;
    return foreseen;
}

class SpinningCurveTest : public SceneTest {
protected:
    static void Tick() { SpinningCurveTick(sceneContext.saverWindow); }

    // The screen context's current position, which is then moved away.
    static POINT TakePosition()
    {
        DWORD position = MoveTo(sceneContext.screenDc, away.x, away.y);
        return {short(LOWORD(position)), short(HIWORD(position))};
    }

    static bool Drew()
    {
        POINT position = TakePosition();
        return position.x != away.x || position.y != away.y;
    }

    std::vector<COLORREF> Pixels() const
    {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < screen->height(); ++y)
            for (int x = 0; x < screen->width(); ++x)
                pixels.push_back(screen->pixel(x, y));
        return pixels;
    }

    // Where sample j lands at the spin.
    POINT Projected(int j, double spin) const
    {
        Point3 p = curve.curvePoints[j];
        SpinAndTilt(p.x, p.y, p.z, spin);
        return {short(screen->width() / 2 + p.x), short(screen->height() / 2 - p.y)};
    }
};

struct ScreenSize {
    int width, height;
};

void PrintTo(const ScreenSize& s, std::ostream* os)
{
    *os << s.width << "x" << s.height;
}

class CurveFirstTick : public SpinningCurveTest, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(CurveFirstTick, ClearsTheScreenBuildsTheDrawnCurveAndShowsItAtSpinPoint2)
{
    const ScreenSize size = GetParam();
    screen.emplace(size.width, size.height);
    screen->fill(marker);
    ClassicRand draws(5);
    ForeseenCurve foreseen = Foresee(draws, size.width);
    srand(5);
    TakePosition();
    Tick();
    ASSERT_EQ(curve.curvePointCount, 88);
    for (int j = 0; j < 88; ++j) {
        EXPECT_EQ(curve.curvePoints[j].x, foreseen.samples[j].x) << j;
        EXPECT_EQ(curve.curvePoints[j].y, foreseen.samples[j].y) << j;
        EXPECT_EQ(curve.curvePoints[j].z, foreseen.samples[j].z) << j;
    }
    EXPECT_EQ(curve.curveColorIndex, foreseen.colour);
    EXPECT_EQ(curve.curveSpin, step + step);
    std::vector<COLORREF> pixels = Pixels();
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), marker), 0) << "the screen was cleared";
    // One polyline: every corner but the last, which its line leaves out and
    // where the position stays.
    COLORREF colour = PaletteColour(foreseen.colour);
    for (int j = 0; j < 87; ++j) {
        POINT p = Projected(j, curve.curveSpin);
        if (p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height) {
            EXPECT_EQ(screen->pixel(p.x, p.y), colour) << "corner " << j;
        }
    }
    POINT last = Projected(87, curve.curveSpin), position = TakePosition();
    EXPECT_EQ(position.x, last.x);
    EXPECT_EQ(position.y, last.y);
    for (COLORREF pixel : pixels)
        ASSERT_TRUE(pixel == 0 || pixel == colour) << "one colour";
}

// 1 and 2 pixels wide make every range empty: the curve is a point at the centre.
INSTANTIATE_TEST_SUITE_P(Screens, CurveFirstTick,
                         ::testing::Values(ScreenSize{640, 480}, ScreenSize{1920, 1080}, ScreenSize{37, 20},
                                           ScreenSize{2, 2}, ScreenSize{1, 1}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// 800 leaves 2 when divided by 3: x takes rnd(2 * (800 / 3)) = rnd(532), where
// 2 * 800 / 3 would be 533.
INSTANTIATE_TEST_SUITE_P(WidthLeavingTwo, CurveFirstTick, ::testing::Values(ScreenSize{800, 600}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(SpinningCurveTest, MidpointsTruncateTowardZero)
{
    screen.emplace(640, 480);
    // The first sample is the midpoint of c0 and c1; their x sum odd and below 0.
    unsigned seed = SeedWhere([](ClassicRand& draws) {
        int x0 = 213 - draws.rnd(426);
        draws.next();
        draws.next();
        int sum = x0 + 213 - draws.rnd(426);
        return sum < 0 && sum % 2 != 0;
    });
    ClassicRand draws(seed);
    int x0 = 213 - draws.rnd(426);
    draws.next();
    draws.next();
    int sum = x0 + 213 - draws.rnd(426);
    srand(seed);
    Tick();
    EXPECT_EQ(curve.curvePoints[0].x, (sum + 1) / 2) << "half of " << sum;
}

// The spline keeps to the box of its control points: on a 640-wide screen
// x in -212..213 and y and z in -191..128, and over many curves it comes
// near every side of that box.
TEST_F(SpinningCurveTest, SamplesStayInsideTheControlPointsRanges)
{
    screen.emplace(640, 480);
    srand(21);
    int low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
    for (int rebuild = 0; rebuild < 200; ++rebuild) {
        curve.curveSpin = 20.0;
        Tick();
        for (int j = 0; j < curve.curvePointCount; ++j) {
            const Point3& p = curve.curvePoints[j];
            const int value[3] = {p.x, p.y, p.z};
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], value[axis]);
                high[axis] = std::max(high[axis], value[axis]);
            }
        }
    }
    EXPECT_GE(low[0], -212);
    EXPECT_LE(high[0], 213);
    EXPECT_LT(low[0], -180);
    EXPECT_GT(high[0], 180);
    for (int axis = 1; axis < 3; ++axis) {
        EXPECT_GE(low[axis], -191) << axis;
        EXPECT_LE(high[axis], 128) << axis;
        EXPECT_LT(low[axis], -160) << axis;
        EXPECT_GT(high[axis], 100) << axis;
    }
}

// From the start: 63 frames drawn over one another, 86 ticks of showing,
// then the screen cleared for a new curve: a cycle of 149 ticks.
TEST_F(SpinningCurveTest, CyclesThrough63FramesAnd86QuietTicks)
{
    screen.emplace(96, 72);
    plat::ObjectCounts open = plat::LiveObjects();
    srand(11);
    TakePosition();
    std::vector<COLORREF> before = Pixels();
    WORD colour = 0;
    for (int tick = 1; tick <= 2 * 149 + 1; ++tick) {
        SCOPED_TRACE(::testing::Message() << "tick " << tick);
        int inCycle = (tick - 1) % 149;
        if (inCycle == 0)
            screen->fill(marker);
        Tick();
        EXPECT_EQ(curve.curvePointCount, 88);
        if (inCycle == 0) {
            EXPECT_EQ(curve.curveSpin, step + step) << "rebuilt";
            colour = curve.curveColorIndex;
        }
        EXPECT_EQ(curve.curveColorIndex, colour);
        EXPECT_EQ(Drew(), inCycle < 63);
        std::vector<COLORREF> after = Pixels();
        if (inCycle >= 63) {
            EXPECT_TRUE(after == before) << "the figure stays on view";
        }
        if (inCycle == 0 || inCycle == 62 || inCycle == 148) {
            EXPECT_EQ(std::count(after.begin(), after.end(), marker), 0);
            for (COLORREF pixel : after)
                ASSERT_TRUE(pixel == 0 || pixel == PaletteColour(colour)) << "one colour";
        }
        before = after;
        ASSERT_FALSE(HasFailure());
    }
    EXPECT_EQ(plat::LiveObjects(), open) << plat::LiveObjects().describe();
}

TEST_F(SpinningCurveTest, RebuildsOnlyAbove15AndDrawsUpTo6Point5)
{
    // The spin that reaches 6.5 exactly with the step.
    const double reachesLimit = 6.5 - step;
    ASSERT_EQ(reachesLimit + step, 6.5);
    const struct {
        double spin;
        bool rebuilds, draws;
    } cases[] = {
        {15.0, false, false},        {std::nextafter(15.0, 16.0), true, true},
        {reachesLimit, false, true}, {std::nextafter(reachesLimit, 7.0), false, false},
        {0.0, false, true},
    };
    screen.emplace(320, 240);
    srand(4);
    Tick();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "spin " << c.spin);
        SpinningCurveState old = curve;
        curve.curveSpin = c.spin;
        TakePosition();
        Tick();
        bool samePoints =
            std::equal(std::begin(old.curvePoints), std::end(old.curvePoints), std::begin(curve.curvePoints),
                       [](const Point3& a, const Point3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; });
        EXPECT_EQ(!samePoints, c.rebuilds);
        EXPECT_EQ(curve.curveSpin, c.rebuilds ? step + step : c.spin + step);
        EXPECT_EQ(Drew(), c.draws);
    }
}

// Each rebuild takes 30 draws for its control points and then the colour:
// rnd(19) + 1, so never black, and both ends of 1..19 come up.
TEST_F(SpinningCurveTest, ColourIsTheRebuildsLastDrawAndNeverBlack)
{
    screen.emplace(64, 48);
    ClassicRand draws(8);
    srand(8);
    bool seen1 = false, seen19 = false;
    for (int rebuild = 0; rebuild < 300; ++rebuild) {
        curve.curveSpin = 20.0;
        Tick();
        for (int k = 0; k < 30; ++k)
            draws.next();
        int foreseen = draws.rnd(19) + 1;
        ASSERT_EQ(curve.curveColorIndex, foreseen) << "rebuild " << rebuild;
        seen1 |= foreseen == 1;
        seen19 |= foreseen == 19;
    }
    EXPECT_TRUE(seen1 && seen19);
}

}  // namespace
