#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "scene_test.h"
#include "scenes/fireworks.h"

namespace {

FireworksState& fireworks = fireworksState;

class FireworksTest : public SceneTest {
protected:
    void Tick() { FireworksTick(sceneContext.saverWindow); }

    static void FillBuffer(COLORREF colour)
    {
        HBITMAP previous = SelectObject(sceneContext.spriteDc, sceneContext.bufferBitmap);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(sceneContext.spriteDc, &sceneContext.screenRect, brush);
        DeleteObject(brush);
        SelectObject(sceneContext.spriteDc, previous);
    }

    // Between ticks the back buffer is selected nowhere.
    static bool BufferFree()
    {
        HBITMAP previous = SelectObject(sceneContext.spriteDc, sceneContext.bufferBitmap);
        if (!previous)
            return false;
        SelectObject(sceneContext.spriteDc, previous);
        return true;
    }

    static void SetBurst(int k, short x, short y, short age, short limit)
    {
        fireworks.burstX[k] = x;
        fireworks.burstY[k] = y;
        fireworks.burstAge[k] = age;
        fireworks.burstLimit[k] = limit;
    }
};

struct ScreenSize {
    int width, height;
};

void PrintTo(const ScreenSize& s, std::ostream* os)
{
    *os << s.width << "x" << s.height;
}

class BurstLife : public FireworksTest, public ::testing::WithParamInterface<ScreenSize> {};

// Foresees every launch from the generator, taking the draws in the scene's
// order: per slot, a growth colour, or the launch chance and then age and
// centre; a wiping or ending burst draws nothing.
TEST_P(BurstLife, FollowsTheDrawsGrowsEightTicksWipesEightAndFrees)
{
    const ScreenSize size = GetParam();
    screen.emplace(size.width, size.height);
    ClassicRand draws(2);
    srand(2);
    int launches = 0, frees = 0;
    for (int tick = 1; tick <= 800; ++tick) {
        FireworksState before = fireworks;
        Tick();
        for (int k = 0; k < burstSlotCount; ++k) {
            SCOPED_TRACE(::testing::Message() << "tick " << tick << " slot " << k);
            short age = before.burstAge[k], limit = before.burstLimit[k];
            if (age == 0) {
                bool launch = draws.rnd(10) == 8;
                if (!launch) {
                    EXPECT_EQ(fireworks.burstAge[k], 0);
                    continue;
                }
                ++launches;
                int newAge = draws.rnd(15) + 10;
                EXPECT_EQ(fireworks.burstAge[k], newAge);
                EXPECT_EQ(fireworks.burstLimit[k], newAge + 8);
                EXPECT_EQ(fireworks.burstX[k], draws.rnd(size.width - 180) + 90);
                EXPECT_EQ(fireworks.burstY[k], draws.rnd(size.height - 180) + 90);
            } else if (age < limit + 8) {
                if (age < limit)
                    draws.next();
                EXPECT_EQ(fireworks.burstAge[k], age + 1);
                EXPECT_EQ(fireworks.burstLimit[k], limit);
                EXPECT_EQ(fireworks.burstX[k], before.burstX[k]);
                EXPECT_EQ(fireworks.burstY[k], before.burstY[k]);
            } else {
                ++frees;
                EXPECT_EQ(fireworks.burstAge[k], 0);
            }
        }
        ASSERT_FALSE(HasFailure());
        EXPECT_TRUE(BufferFree());
    }
    EXPECT_GT(launches, 20);
    EXPECT_GT(frees, 20);
}

// Below 181 pixels the centre's range is empty: the centre lands at 90.
INSTANTIATE_TEST_SUITE_P(Screens, BurstLife,
                         ::testing::Values(ScreenSize{640, 480}, ScreenSize{181, 200}, ScreenSize{180, 180},
                                           ScreenSize{100, 100}, ScreenSize{1, 1}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(FireworksTest, LoneBurstGrowsInFreshColoursThenWipesItselfOut)
{
    screen.emplace(400, 400);
    const short centre = 200, firstAge = 10, limit = 18;
    // The other slots burn in step far off the screen, so that only slot 0 shows.
    for (int k = 1; k < burstSlotCount; ++k)
        SetBurst(k, -20000, -20000, firstAge, limit);
    SetBurst(0, centre, centre, firstAge, limit);
    // Each growth tick draws five colours, slot 0's first; none of slot 0's is black.
    unsigned seed = SeedWhere([](ClassicRand& draws) {
        for (int tick = 0; tick < 8; ++tick) {
            if (draws.rnd(19) == 0)
                return false;
            for (int k = 1; k < burstSlotCount; ++k)
                draws.next();
        }
        return true;
    });
    ClassicRand draws(seed);
    srand(seed);
    for (int tick = 1; tick <= 8; ++tick) {
        int colour = draws.rnd(19);
        for (int k = 1; k < burstSlotCount; ++k)
            draws.next();
        Tick();
        SCOPED_TRACE(::testing::Message() << "growth tick " << tick);
        // Every line of the figure starts from the centre or from a point on it.
        EXPECT_EQ(screen->pixel(centre, centre), PaletteColour(colour));
        int reach = 3 * (firstAge + tick - 1);
        EXPECT_EQ(screen->nonBlackCount(centre - reach, centre - reach, centre + reach + 1, centre + reach + 1),
                  screen->nonBlackCount());
        EXPECT_GT(screen->nonBlackCount(), 8 * reach);
    }
    for (int tick = 9; tick <= 16; ++tick) {
        Tick();
        EXPECT_EQ(screen->pixel(centre, centre), 0u) << "wiping tick " << tick;
    }
    EXPECT_EQ(screen->nonBlackCount(), 0);
    EXPECT_EQ(fireworks.burstAge[0], 26);
    Tick();
    for (int k = 0; k < burstSlotCount; ++k)
        EXPECT_EQ(fireworks.burstAge[k], 0);
}

// The figure's corners as a rose of size r describes them: radius 3r sin(r θ)
// at angle θ, counter-clockwise on the screen, for the 300 angles from one
// step on, the angles summed step by step.
std::vector<POINT> RoseVertices(short centreX, short centreY, int r)
{
    const double step = 0.02094393333333333;
    std::vector<POINT> vertices;
    double theta = step, phi = r * step;
    for (int i = 0; i < 300; ++i, theta += step, phi += r * step) {
        double rho = 3 * r * std::sin(phi);
        vertices.push_back({short(centreX + int(std::cos(theta) * rho)), short(centreY - int(std::sin(theta) * rho))});
    }
    return vertices;
}

class RoseFigure : public FireworksTest, public ::testing::WithParamInterface<short> {};

TEST_P(RoseFigure, JoinsTheCornersFromTheCentreToTheLast)
{
    const short r = GetParam(), centre = 120;
    screen.emplace(240, 240);
    SetBurst(0, centre, centre, r, short(r + 1));
    // A visible colour, and no launch in the other slots.
    unsigned seed = SeedWhere([](ClassicRand& draws) {
        if (draws.rnd(19) == 0)
            return false;
        for (int k = 1; k < burstSlotCount; ++k)
            if (draws.rnd(10) == 8)
                return false;
        return true;
    });
    COLORREF colour = PaletteColour(ClassicRand(seed).rnd(19));
    srand(seed);
    Tick();
    std::vector<POINT> vertices = RoseVertices(centre, centre, r);
    // The path ends on the last corner, which its line leaves out; the
    // context's position stays there.
    POINT last = vertices.back();
    vertices.pop_back();
    for (const POINT& p : vertices)
        EXPECT_EQ(screen->pixel(p.x, p.y), colour) << p.x << "," << p.y;
    EXPECT_EQ(screen->pixel(centre, centre), colour);
    DWORD position = MoveTo(sceneContext.bufferDc, 0, 0);
    EXPECT_EQ(short(LOWORD(position)), last.x);
    EXPECT_EQ(short(HIWORD(position)), last.y);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoseFigure, ::testing::Values(short(10), short(11), short(31)),
                         [](const auto& info) { return "Size" + std::to_string(info.param); });

struct ClearCase {
    const char* name;
    short slot0Age, slot0Limit;
    bool whiteAfterFirstTick;
};

void PrintTo(const ClearCase& c, std::ostream* os)
{
    *os << c.name;
}

class BufferClear : public FireworksTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(BufferClear, HappensAtTheStartOfATickWithEverySlotFree)
{
    const ClearCase& c = GetParam();
    screen.emplace(300, 240);
    SetBurst(0, 150, 120, c.slot0Age, c.slot0Limit);
    FillBuffer(RGB(255, 255, 255));
    // No launch on the first tick: its free slots draw once each.
    unsigned seed = SeedWhere([](ClassicRand& draws) {
        for (int k = 0; k < burstSlotCount; ++k)
            if (draws.rnd(10) == 8)
                return false;
        return true;
    });
    srand(seed);
    Tick();
    EXPECT_EQ(screen->nonBlackCount(), c.whiteAfterFirstTick ? 300 * 240 : 0);
    EXPECT_EQ(fireworks.burstAge[0], 0);
    Tick();
    EXPECT_EQ(screen->nonBlackCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Starts, BufferClear,
                         ::testing::Values(ClearCase{"FirstTick", 0, 0, false},
                                           ClearCase{"AfterTheLastBurstEnds", 26, 18, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
