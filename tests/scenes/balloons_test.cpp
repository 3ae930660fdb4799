#include "scenes/balloons.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "scene_test.h"
#include "scenes/scene_catalogue.h"

namespace {

constexpr int W = 640;
constexpr int H = 480;

// The test pictures: each fills its whole rectangle with colour index
// slot + 1. Slot 0 is the largest, so it sets the box.
constexpr int pictureWidth[pictureSlotCount] = {24, 10, 12, 8, 16};
constexpr int pictureHeight[pictureSlotCount] = {30, 12, 14, 10, 16};
constexpr short boxWidth = 24;
constexpr short boxHeight = 30;

COLORREF SlotColour(int slot)
{
    return DibColour(slot + 1);
}

// The scene's pictures as a module of their own; slot 0's may be left out.
std::vector<PictureModule::Picture> BalloonPictures(bool withSlot0)
{
    const SceneCatalogueRow* scene = FindScene(Balloons);
    std::vector<PictureModule::Picture> pictures;
    for (int slot = withSlot0 ? 0 : 1; slot < pictureSlotCount; ++slot) {
        pictures.emplace_back(scene->pictures[slot], FourBitDib(pictureWidth[slot], pictureHeight[slot],
                                                                [slot](int, int) { return slot + 1; }));
    }
    return pictures;
}

class BalloonModule : public PictureModule {
public:
    explicit BalloonModule(bool withSlot0) : PictureModule("balloon pictures", BalloonPictures(withSlot0)) {}
};

std::vector<unsigned char> popSound = WaveImage(50, 0x80);

BalloonsState& balloons = balloonsState;

// What one tick does to the state, foreseen from the generator with the
// scene's draws in their order; the number of balloons that burst.
int ForeseeTick(BalloonsState& s, ClassicRand& draws, short speed)
{
    if (s.boxWidth == 0) {
        s.boxWidth = boxWidth;
        s.boxHeight = boxHeight;
        for (short& y : s.balloonY)
            y = -boxHeight;
        int first = draws.rnd(10);
        s.balloonX[first] = short(draws.rnd(W - 3 * boxWidth) + boxWidth);
        s.balloonY[first] = H;
        s.sideStep = speed == 1 ? 1 : 5;
        s.riseStep = speed == 1 ? 1 : speed == 3 ? 30 : 5;
    }
    int bursts = 0;
    for (int i = 0; i < balloonCount; ++i) {
        short& x = s.balloonX[i];
        short& y = s.balloonY[i];
        bool inZone = y > 0 && y < H / 4 && x > 0 && x < W - boxWidth;
        bool burst = false;
        if (inZone && speed == 1)
            burst = draws.rnd(200) == 8;
        else if (inZone && (speed == 2 || speed == 3))
            burst = draws.rnd(50) == 8;
        if (burst) {
            y = -boxHeight;
            ++bursts;
        } else if (y > -boxHeight) {
            bool left = draws.next() % 2 != 0;
            int sway = draws.rnd(s.sideStep) + 1;
            x = short(left ? x - sway : x + sway);
            y = short(y - (draws.rnd(s.riseStep) + 1));
        } else if ((speed == 3 && draws.rnd(20) == 8) || draws.rnd(200) == 8) {
            x = short(draws.rnd(W - boxWidth));
            y = H;
        }
    }
    return bursts;
}

bool SameState(const BalloonsState& a, const BalloonsState& b)
{
    for (int i = 0; i < balloonCount; ++i)
        if (a.balloonX[i] != b.balloonX[i] || a.balloonY[i] != b.balloonY[i])
            return false;
    return a.boxWidth == b.boxWidth && a.boxHeight == b.boxHeight && a.sideStep == b.sideStep &&
           a.riseStep == b.riseStep;
}

std::string Describe(const BalloonsState& s)
{
    std::string text = "box " + std::to_string(s.boxWidth) + "x" + std::to_string(s.boxHeight) + " steps " +
                       std::to_string(s.sideStep) + "/" + std::to_string(s.riseStep) + ":";
    for (int i = 0; i < balloonCount; ++i)
        text += " (" + std::to_string(s.balloonX[i]) + "," + std::to_string(s.balloonY[i]) + ")";
    return text;
}

// Selecting it elsewhere succeeds only if no context holds it.
bool SelectedNowhere(HBITMAP bitmap)
{
    HDC probe = CreateCompatibleDC(HDC());
    HBITMAP previous = SelectObject(probe, bitmap);
    if (previous)
        SelectObject(probe, previous);
    DeleteDC(probe);
    return bool(previous);
}

class BalloonsTest : public SceneTest {
protected:
    void TearDown() override
    {
        screen.reset();
        module.reset();
        SceneTest::TearDown();
    }

    void Open(bool withSlot0 = true, int height = H)
    {
        module.emplace(withSlot0);
        screen.emplace(W, height, module->instance());
        screen->loadPictures(Balloons);
        sceneContext.waveSlots[0].data = popSound.data();
    }

    void Tick(short speed, short soundOn = 1) { BalloonsTick(sceneContext.saverWindow, soundOn, speed); }

    // As after the first tick, with every balloon waiting.
    static void StartWaiting(short sideStep = 5, short riseStep = 5)
    {
        balloons.boxWidth = boxWidth;
        balloons.boxHeight = boxHeight;
        balloons.sideStep = sideStep;
        balloons.riseStep = riseStep;
        for (int i = 0; i < balloonCount; ++i) {
            balloons.balloonX[i] = 0;
            balloons.balloonY[i] = -boxHeight;
        }
    }

    std::size_t SoundsPlayed() { return backend().soundLog().size(); }

    // Whether the screen shows `slot`'s colour exactly over its picture's
    // rectangle at (x, y), and black around it.
    ::testing::AssertionResult ShowsPicture(int slot, int x, int y) const
    {
        int right = x + pictureWidth[slot], bottom = y + pictureHeight[slot];
        for (int py = y - 1; py <= bottom; ++py) {
            for (int px = x - 1; px <= right; ++px) {
                if (px < 0 || py < 0 || px >= W || py >= H)
                    continue;
                bool inside = px >= x && px < right && py >= y && py < bottom;
                COLORREF wanted = inside ? SlotColour(slot) : 0;
                if (screen->pixel(px, py) != wanted)
                    return ::testing::AssertionFailure() << "pixel " << px << "," << py;
            }
        }
        return ::testing::AssertionSuccess();
    }

    std::optional<BalloonModule> module;
};

class EverySpeed : public BalloonsTest, public ::testing::WithParamInterface<short> {};

// One balloon starts just below the bottom edge, where it is painted
// unseen; the other nine wait, and each may be sent up from the first tick on.
TEST_P(EverySpeed, FirstTickSendsOneBalloonUpFromBelowTheScreen)
{
    const short speed = GetParam();
    Open();
    unsigned seed = 5;
    ClassicRand draws(seed);
    int first = draws.rnd(10);
    short firstX = short(draws.rnd(W - 3 * boxWidth) + boxWidth);
    BalloonsState foreseen{};
    ClassicRand replay(seed);
    ForeseeTick(foreseen, replay, speed);
    screen->fill(RGB(255, 255, 255));
    srand(seed);
    Tick(speed);

    EXPECT_TRUE(SameState(balloons, foreseen)) << Describe(balloons) << "\nforeseen " << Describe(foreseen);
    EXPECT_EQ(balloons.boxWidth, boxWidth);
    EXPECT_EQ(balloons.boxHeight, boxHeight);
    EXPECT_EQ(balloons.sideStep, speed == 1 ? 1 : 5);
    EXPECT_EQ(balloons.riseStep, speed == 1 ? 1 : speed == 3 ? 30 : 5);
    EXPECT_GT(balloons.balloonY[first], H - balloons.riseStep - 1);
    EXPECT_LT(balloons.balloonY[first], H);
    EXPECT_LE(std::abs(balloons.balloonX[first] - firstX), balloons.sideStep);
    int waiting = 0;
    for (short y : balloons.balloonY)
        waiting += y == -boxHeight;
    EXPECT_GE(waiting, 8);
    EXPECT_EQ(screen->nonBlackCount(), 0) << "a black frame: the first balloon is still below the screen";
    EXPECT_EQ(SoundsPlayed(), 0u);
}

// Every draw in its order over a long run: bursts, sways, rises and returns
// as the generator foretells, one sound on a tick with any burst, and the
// buffer and pictures put back after every tick. The speed passed on each
// tick rules the chances; the steps stay those of the first tick.
TEST_P(EverySpeed, FollowsTheDrawsBurstingWithOneSoundPerTick)
{
    const short speed = GetParam();
    Open();
    srand(11);
    ClassicRand draws(11);
    BalloonsState foreseen{};
    int burstTicks = 0, floatedOff = 0;
    for (int tick = 1; tick <= 3000; ++tick) {
        BalloonsState before = balloons;
        std::size_t sounds = SoundsPlayed();
        int bursts = ForeseeTick(foreseen, draws, speed);
        Tick(speed);
        ASSERT_TRUE(SameState(balloons, foreseen))
            << "tick " << tick << ": " << Describe(balloons) << "\nforeseen " << Describe(foreseen);
        ASSERT_EQ(SoundsPlayed(), sounds + (bursts > 0 ? 1 : 0)) << "tick " << tick << ", " << bursts << " bursts";
        burstTicks += bursts > 0;
        // Above the zone a balloon cannot burst: it floats off.
        for (int i = 0; i < balloonCount; ++i)
            floatedOff +=
                before.balloonY[i] <= 0 && before.balloonY[i] > -boxHeight && balloons.balloonY[i] <= -boxHeight;
        ASSERT_TRUE(SelectedNowhere(sceneContext.bufferBitmap));
        for (HBITMAP picture : sceneContext.pictureSlots)
            ASSERT_TRUE(SelectedNowhere(picture));
    }
    if (speed >= 1 && speed <= 3)
        EXPECT_GT(burstTicks, 5);
    else
        EXPECT_EQ(burstTicks, 0) << "no bursts at this speed";
    EXPECT_GT(floatedOff, 5);
}

INSTANTIATE_TEST_SUITE_P(Speeds, EverySpeed, ::testing::Values(1, 2, 3, 0, 4, -1),
                         [](const auto& info) { return "speed" + std::to_string(info.index); });

TEST_F(BalloonsTest, AtSpeedOneEveryRisingBalloonMovesOnePixelUpAndOneSideways)
{
    Open();
    srand(3);
    int lefts = 0, rights = 0;
    for (int tick = 0; tick < 2000; ++tick) {
        BalloonsState before = balloons;
        Tick(1);
        for (int i = 0; i < balloonCount; ++i) {
            bool rising = before.balloonY[i] > -boxHeight && before.boxWidth != 0;
            if (!rising || balloons.balloonY[i] == -boxHeight)
                continue;  // waiting, or burst
            int dx = balloons.balloonX[i] - before.balloonX[i];
            ASSERT_EQ(balloons.balloonY[i], before.balloonY[i] - 1) << "balloon " << i << " tick " << tick;
            ASSERT_EQ(std::abs(dx), 1) << "balloon " << i << " tick " << tick;
            (dx < 0 ? lefts : rights) += 1;
        }
    }
    EXPECT_GT(lefts, 1000);
    EXPECT_GT(rights, 1000);
}

// A balloon alone in slot 0, at speed 2, on a generator whose next draw is
// the lucky one: it bursts exactly inside the zone.
TEST_F(BalloonsTest, BurstZoneLeavesOutItsEdges)
{
    const struct {
        short x, y;
        bool bursts;
    } cases[] = {
        {1, 1, true},   {W - boxWidth - 1, H / 4 - 1, true}, {300, 0, false}, {300, H / 4, false},
        {0, 60, false}, {W - boxWidth, 60, false},           {-5, 60, false}, {300, -1, false},
    };
    unsigned seed = SeedWhere([](ClassicRand& draws) { return draws.rnd(50) == 8; });
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        Open();
        StartWaiting();
        balloons.balloonX[0] = c.x;
        balloons.balloonY[0] = c.y;
        std::size_t sounds = SoundsPlayed();
        srand(seed);
        Tick(2);
        EXPECT_EQ(balloons.balloonY[0] == -boxHeight, c.bursts);
        EXPECT_EQ(SoundsPlayed(), sounds + (c.bursts ? 1 : 0));
        if (c.bursts) {
            EXPECT_TRUE(ShowsPicture(burstSlot, c.x, c.y));
        } else if (c.y > -boxHeight) {
            EXPECT_LT(balloons.balloonY[0], c.y) << "it rose";
        }
    }
}

TEST_F(BalloonsTest, BurstsOnOneTickPlayOneSoundAndShowTheBurstAtEachCornerOnce)
{
    const POINT places[3] = {{40, 20}, {200, 60}, {400, 100}};
    unsigned seed =
        SeedWhere([](ClassicRand& draws) { return draws.rnd(50) == 8 && draws.rnd(50) == 8 && draws.rnd(50) == 8; });
    const struct {
        const char* what;
        short soundOn;
        bool data;
        std::size_t sounds;
    } cases[] = {
        {"sound on", 1, true, 1},
        {"sound off", 0, true, 0},
        {"no sound in the slot", 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        if (!c.data)
            sceneContext.waveSlots[0].data = nullptr;
        StartWaiting();
        for (int i = 0; i < 3; ++i) {
            balloons.balloonX[i] = places[i].x;
            balloons.balloonY[i] = places[i].y;
        }
        std::size_t sounds = SoundsPlayed();
        srand(seed);
        Tick(3, c.soundOn);
        EXPECT_EQ(SoundsPlayed(), sounds + c.sounds);
        int burstPixels = pictureWidth[burstSlot] * pictureHeight[burstSlot];
        for (const POINT& p : places)
            EXPECT_TRUE(ShowsPicture(burstSlot, p.x, p.y)) << p.x << "," << p.y;
        EXPECT_EQ(screen->nonBlackCount(), 3 * burstPixels);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(balloons.balloonY[i], -boxHeight);

        Tick(3, c.soundOn);
        EXPECT_EQ(screen->nonBlackCount(), 0) << "gone from the next frame on";
    }
}

// Each balloon wears picture i mod 4, painted where the last tick left it
// as a box of slot 0's size: beyond a smaller picture's edge the box adds
// nothing, and where boxes overlap their colours are ORed.
TEST_F(BalloonsTest, BalloonsArePaintedInTheirPicturesAndMixByOr)
{
    Open();
    StartWaiting();
    for (int i = 0; i < balloonCount; ++i) {
        balloons.balloonX[i] = short(10 + 60 * i);
        balloons.balloonY[i] = 200;
    }
    // Balloon 1 over the lower right of balloon 0's box.
    balloons.balloonX[1] = 10 + boxWidth - 4;
    balloons.balloonY[1] = 200 + boxHeight - 5;
    srand(1);
    Tick(2);
    for (int i = 2; i < balloonCount; ++i)
        EXPECT_TRUE(ShowsPicture(i % 4, 10 + 60 * i, 200)) << "balloon " << i;
    const int x1 = 10 + boxWidth - 4, y1 = 200 + boxHeight - 5;
    EXPECT_EQ(screen->pixel(x1, y1), SlotColour(0) | SlotColour(1)) << "overlap";
    EXPECT_EQ(screen->pixel(x1 + 3, y1 + 4), SlotColour(0) | SlotColour(1)) << "overlap";
    EXPECT_EQ(screen->pixel(x1 + 4, y1), SlotColour(1));
    EXPECT_EQ(screen->pixel(x1 - 1, y1), SlotColour(0));
    EXPECT_EQ(screen->pixel(x1 + pictureWidth[1], y1), 0u) << "beyond picture 1, inside its box";
    EXPECT_EQ(screen->pixel(x1 + 2, y1 + pictureHeight[1]), 0u) << "beyond picture 1, inside its box";
    int pixels = -4 * 5;  // the overlap counts once
    for (int i = 0; i < balloonCount; ++i)
        pixels += pictureWidth[i % 4] * pictureHeight[i % 4];
    EXPECT_EQ(screen->nonBlackCount(), pixels);
}

// Waiting balloons, kept waiting: how many come back per tick, each sent up
// from the bottom edge at a place the generator foretells. A low screen
// keeps the many frames cheap.
TEST_F(BalloonsTest, WaitingBalloonsReturnWithTheChanceOfTheirSpeed)
{
    const struct {
        short speed;
        double chance;
    } cases[] = {
        {1, 1.0 / 200},
        {2, 1.0 / 200},
        {3, 1.0 / 20 + 19.0 / 20 / 200},
        {9, 1.0 / 200},
    };
    constexpr int ticks = 20000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        const short height = 8;
        Open(true, height);
        srand(7);
        ClassicRand draws(7);
        int returns = 0;
        for (int tick = 0; tick < ticks; ++tick) {
            StartWaiting();
            Tick(c.speed);
            for (int i = 0; i < balloonCount; ++i) {
                bool back = (c.speed == 3 && draws.rnd(20) == 8) || draws.rnd(200) == 8;
                short x = back ? short(draws.rnd(W - boxWidth)) : 0;
                ASSERT_EQ(balloons.balloonY[i], back ? height : -boxHeight) << "tick " << tick << " balloon " << i;
                ASSERT_EQ(balloons.balloonX[i], x) << "tick " << tick << " balloon " << i;
                returns += back;
            }
        }
        double rate = double(returns) / (ticks * balloonCount);
        EXPECT_NEAR(rate, c.chance, c.chance * 0.15);
    }
}

TEST_F(BalloonsTest, WithoutTheBackBufferNothingIsDrawnAndNothingMoves)
{
    Open();
    srand(2);
    for (int tick = 0; tick < 200; ++tick)
        Tick(3);
    HDC holder = CreateCompatibleDC(HDC());
    HBITMAP previous = SelectObject(holder, sceneContext.bufferBitmap);
    screen->fill(RGB(255, 255, 255));
    BalloonsState before = balloons;
    std::size_t sounds = SoundsPlayed();
    for (int tick = 0; tick < 100; ++tick)
        Tick(3);
    EXPECT_TRUE(SameState(balloons, before));
    EXPECT_EQ(SoundsPlayed(), sounds);
    EXPECT_EQ(screen->nonBlackCount(), W * H) << "the screen is left as it was";
    SelectObject(holder, previous);
    DeleteDC(holder);
}

// Without its first picture the scene has no box: it starts over on every
// tick, one balloon coming up from the bottom edge each time, and shows black
// frames, silent.
TEST_F(BalloonsTest, WithoutTheFirstPictureItStartsOverOnEveryTickAndShowsNothing)
{
    Open(false);
    srand(4);
    for (int tick = 0; tick < 60; ++tick) {
        screen->fill(RGB(255, 255, 255));
        Tick(2);
        ASSERT_EQ(balloons.boxWidth, 0);
        int underWay = 0;
        for (short y : balloons.balloonY)
            underWay += y > 0 && y < H;
        ASSERT_EQ(underWay, 1) << "tick " << tick;
        ASSERT_EQ(screen->nonBlackCount(), 0);
    }
    EXPECT_EQ(SoundsPlayed(), 0u);
}

// The module's own pictures: the green balloon sets the box, and every
// other picture fits in it, so each shows whole.
using BalloonArt = ModuleSceneTest;

TEST_F(BalloonArt, PicturesHaveTheirSizesInsideTheFirstOnesBox)
{
    const SceneCatalogueRow* scene = FindScene(Balloons);
    const int sizes[pictureSlotCount][2] = {{56, 74}, {34, 64}, {40, 59}, {34, 56}, {48, 48}};
    for (int slot = 0; slot < pictureSlotCount; ++slot) {
        HBITMAP picture = LoadBitmap(instance, scene->pictures[slot]);
        ASSERT_TRUE(picture) << slot;
        BITMAP info{};
        GetObject(picture, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, sizes[slot][0]) << slot;
        EXPECT_EQ(info.bmHeight, sizes[slot][1]) << slot;
        EXPECT_LE(info.bmWidth, sizes[0][0]);
        EXPECT_LE(info.bmHeight, sizes[0][1]);
        DeleteObject(picture);
    }
    EXPECT_TRUE(FindResource(instance, scene->waves[0], "WAVE"));
}

}  // namespace
