#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "crab_pictures.h"
#include "scene_test.h"
#include "scenes/crab_battle.h"
#include "scenes/scene_catalogue.h"

namespace {

constexpr int W = 640;
constexpr int H = 480;
constexpr int launchSlot = 0;
constexpr int hitSlot = 1;

// The backend logs bytes of samples: one a sample in these 8-bit mono waves.
constexpr std::size_t launchSamples = 40;
constexpr std::size_t hitSamples = 60;
std::vector<unsigned char> launchSound = WaveImage(launchSamples, 0x80);
std::vector<unsigned char> hitSound = WaveImage(hitSamples, 0x90);

CrabBattleState& crab = crabBattleState;

// The first formation on a W x H screen starts clear of the left and top
// margins, so that its first move is by its first speeds.
bool FormationClearOfMargins(ClassicRand& draws)
{
    int x = draws.rnd(W - 256);
    int y = draws.rnd(H - 256);
    return x >= 128 && y >= 128;
}

// The wave slot of a logged sound, told by its size; -1 another sound, -2 a stop.
int SlotOf(const plat::HeadlessBackend::SoundEntry& sound)
{
    if (sound.stopped)
        return -2;
    if (sound.size == launchSamples)
        return launchSlot;
    if (sound.size == hitSamples)
        return hitSlot;
    return -1;
}

class CrabBattleTest : public SceneTest {
protected:
    void TearDown() override
    {
        screen.reset();
        module.reset();
        SceneTest::TearDown();
    }

    void Open(CrabPictureSet pictures = {})
    {
        module.emplace(pictures);
        screen.emplace(W, H, module->instance());
        screen->loadPictures(CrabBattle);
        sceneContext.waveSlots[0].data = launchSound.data();
        sceneContext.waveSlots[1].data = hitSound.data();
    }

    void Tick(short soundOn = 1) { CrabBattleTick(sceneContext.saverWindow, soundOn); }

    // The slots of the sounds played since the last call.
    std::vector<int> TakePlayed()
    {
        const auto& log = backend().soundLog();
        std::vector<int> slots;
        for (; soundsSeen < log.size(); ++soundsSeen)
            slots.push_back(SlotOf(log[soundsSeen]));
        return slots;
    }

    // An urchin in flight that reaches (x, y) with speed (dx, dy) on the next tick.
    static void AimUrchin(short x, short y, short dx, short dy)
    {
        crab.urchinState = 1;
        crab.urchinX = short(x - dx);
        crab.urchinY = short(y - dy);
        crab.urchinDx = dx;
        crab.urchinDy = dy;
    }

    std::size_t soundsSeen = 0;
    std::optional<CrabModule> module;
};

class FirstUrchin : public CrabBattleTest, public ::testing::WithParamInterface<int> {};

TEST_P(FirstUrchin, ComesOnTheSixthTickFromItsEdgeOverFormationB)
{
    const short edge = short(GetParam());
    unsigned seed = SeedWhere([edge](ClassicRand& draws) {
        if (!FormationClearOfMargins(draws))
            return false;
        draws.next();
        draws.next();
        return draws.rnd(4) + 1 == edge;
    });
    ClassicRand draws(seed);
    short x0 = short(draws.rnd(W - 256)), y0 = short(draws.rnd(H - 256));
    short dx = short(draws.rnd(32) + 1), dy = short(draws.rnd(32) + 1);
    draws.next();  // the launch edge
    srand(seed);
    Open();

    Tick();
    EXPECT_EQ(crab.formationX, x0 + dx);
    EXPECT_EQ(crab.formationY, y0 + dy);
    EXPECT_EQ(ShownCells(PoseB), AllCellsBut(-1));
    EXPECT_EQ(ShownCells(PoseA), std::vector<int>{});
    EXPECT_EQ(screen->nonBlackCount(), 16 * cellBlockPixels);
    for (BYTE alive : crab.cellAlive)
        EXPECT_EQ(alive, 0x31);
    for (short expected = -4; expected <= 0; ++expected) {
        EXPECT_EQ(crab.urchinState, expected);
        EXPECT_EQ(TakePlayed(), std::vector<int>{});
        if (expected < 0)
            Tick();
    }

    Tick();  // the sixth
    EXPECT_EQ(crab.urchinState, edge);
    EXPECT_EQ(TakePlayed(), std::vector<int>{launchSlot});
    short x = 0, y = 0, sx = 0, sy = 0;
    switch (edge) {  // from the left or right, at the height and speed of the urchin before
    case 1:
        sx = short(draws.rnd(32) + 1);
        break;
    case 3:
        x = W - 32;
        sx = short(-(draws.rnd(32) + 1));
        break;
    case 2:
        x = short(draws.rnd(W - 32));
        sx = short(draws.rnd(32) + 1);
        sy = short(draws.rnd(32) + 1);
        break;
    case 4:
        x = short(draws.rnd(W - 32));
        sx = short(draws.rnd(32) + 1);
        y = H - 32;
        sy = short(-(draws.rnd(32) + 1));
        break;
    }
    EXPECT_EQ(crab.urchinX, x);
    EXPECT_EQ(crab.urchinY, y);
    EXPECT_EQ(crab.urchinDx, sx);
    EXPECT_EQ(crab.urchinDy, sy);
    EXPECT_EQ(screen->pixel(x + 12, y + 12), UrchinColour());
    EXPECT_EQ(screen->nonBlackCount(), 16 * cellBlockPixels + urchinBlockPixels);

    // From the right or bottom edge it starts touching that wall and bounces at once.
    Tick();
    bool touchesWall = edge == 3 || edge == 4;
    EXPECT_EQ(TakePlayed(), touchesWall ? std::vector<int>{launchSlot} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Edges, FirstUrchin, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Edge" + std::to_string(info.param); });

TEST_F(CrabBattleTest, FormationMovesAndChangesPoseEverySixthTick)
{
    srand(7);
    Open();
    for (int tick = 1; tick <= 61; ++tick) {
        CrabBattleState before = crab;
        Tick();
        bool moveTick = tick % 6 == 1;
        bool moved = crab.formationX != before.formationX || crab.formationY != before.formationY;
        EXPECT_EQ(moved, moveTick) << "tick " << tick;
        EXPECT_EQ(crab.frameIndex != before.frameIndex, moveTick) << "tick " << tick;
        EXPECT_EQ(crab.moveCountdown, moveTick ? 5 : before.moveCountdown - 1) << "tick " << tick;
    }
}

// Positions are 16-bit: the urchin's right edge past 32767 comes out negative,
// so no wall is met and the move wraps round.
TEST_F(CrabBattleTest, UrchinArithmeticWrapsAtSixteenBits)
{
    Open();
    Tick();
    crab.moveCountdown = 3;
    crab.urchinState = 1;
    crab.urchinX = 32760;
    crab.urchinDx = 20;
    crab.urchinY = 200;
    crab.urchinDy = 1;
    Tick();
    EXPECT_EQ(crab.urchinX, -32756);
    EXPECT_EQ(crab.urchinDx, 20);
    EXPECT_EQ(crab.urchinState, 1);
    EXPECT_EQ(TakePlayed(), std::vector<int>{});
}

struct HitCase {
    const char* name;
    short x, y, dx, dy;          // where the urchin arrives, and its speed
    std::vector<POINT> painted;  // non-black screen pixels it may meet
    int knockedOut;              // the cell, -1 none
    bool hit;
};

void PrintTo(const HitCase& c, std::ostream* os)
{
    *os << c.name;
}

class UrchinHit : public CrabBattleTest, public ::testing::WithParamInterface<HitCase> {};

// The formation stands at (200, 100): cell (row r, column c) covers
// x 200 + 32c .. 231 + 32c and y 100 + 32r .. 131 + 32r; its rectangle's right
// and bottom edges (x 328, y 228) belong to it as well.
TEST_P(UrchinHit, KnocksOutTheCellOfTheFirstNonBlackPointAndPauses)
{
    const HitCase& c = GetParam();
    Open();
    crab.formationX = 200;
    crab.formationY = 100;
    crab.formationWidth = crab.formationHeight = 128;
    crab.urchinWidth = crab.urchinHeight = 32;
    crab.moveCountdown = 3;
    for (BYTE& alive : crab.cellAlive)
        alive = 0x31;
    AimUrchin(c.x, c.y, c.dx, c.dy);
    for (const POINT& p : c.painted)
        SetPixel(sceneContext.screenDc, p.x, p.y, RGB(255, 255, 255));

    Tick();
    for (int cell = 0; cell < crabCellCount; ++cell)
        EXPECT_EQ(crab.cellAlive[cell], cell == c.knockedOut ? 0 : 0x31) << "cell " << cell;
    EXPECT_EQ(crab.urchinState, c.hit ? -5 : 1);
    EXPECT_EQ(TakePlayed(), c.hit ? std::vector<int>{hitSlot} : std::vector<int>{});
    if (!c.hit)
        return;

    // Gone for five ticks, launched on the sixth.
    for (short expected = -4; expected <= 0; ++expected) {
        Tick();
        EXPECT_EQ(crab.urchinState, expected);
    }
    Tick();
    EXPECT_GE(crab.urchinState, 1);
    EXPECT_LE(crab.urchinState, 4);
    EXPECT_EQ(TakePlayed(), std::vector<int>{launchSlot});
}

INSTANTIATE_TEST_SUITE_P(
    Points, UrchinHit,
    ::testing::Values(
        HitCase{"LeadingCornerFirstStep", 207, 107, 6, 6, {{240, 140}}, 5, true},
        HitCase{"EarlierCornerBeatsEarlierStep", 207, 107, 6, 6, {{244, 112}, {208, 140}, {240, 140}}, 1, true},
        HitCase{"EarlierStepOfOneCorner", 229, 107, 6, 6, {{265, 143}, {263, 141}}, 5, true},
        HitCase{"StepIntoTheNextColumn", 229, 107, 6, 6, {{265, 143}}, 6, true},
        HitCase{"UpAndLeftFromTheTopLeftCorner", 280, 180, -6, -6, {{277, 177}}, 10, true},
        HitCase{"BottomEdgeEndsTheUrchinButNoCell", 218, 193, 6, 6, {{253, 228}}, -1, true},
        HitCase{"RightEdgeCountsIntoTheNextRow", 293, 105, 6, 6, {{328, 140}}, 8, true},
        HitCase{"OutsideTheFormationIsNotRead", 293, 105, 6, 6, {{329, 141}}, -1, false},
        HitCase{"BlackFormationIsPassedThrough", 207, 107, 6, 6, {}, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct RedrawCase {
    const char* name;
    short moveCountdown;
    int pose;    // the picture shown after the hit
    bool moved;  // at a new place
};

void PrintTo(const RedrawCase& c, std::ostream* os)
{
    *os << c.name;
}

class HitRedraw : public CrabBattleTest, public ::testing::WithParamInterface<RedrawCase> {};

// Only a picture that was drawn has the cell blacked out in it: the hit
// redraws the formation once.
TEST_P(HitRedraw, ShowsTheFormationWithoutTheCellOnce)
{
    const RedrawCase& c = GetParam();
    srand(SeedWhere(FormationClearOfMargins));
    Open();
    Tick();
    short x = crab.formationX, y = crab.formationY;
    crab.moveCountdown = c.moveCountdown;
    // Up and left into the bottom-right pixel of cell 5's block in pose B.
    short blockRight = short(x + 32 + 2 * 8 + 7), blockBottom = short(y + 32 + 2 * 8 + 7);
    AimUrchin(short(blockRight + 3), short(blockBottom + 3), -8, -8);

    Tick();
    EXPECT_EQ(crab.cellAlive[5], 0);
    EXPECT_EQ(crab.urchinState, -5);
    EXPECT_EQ(TakePlayed(), std::vector<int>{hitSlot});
    EXPECT_EQ(crab.formationX != x || crab.formationY != y, c.moved);
    EXPECT_EQ(ShownCells(c.pose), AllCellsBut(5));
    EXPECT_EQ(screen->nonBlackCount(), 15 * cellBlockPixels);
    EXPECT_FALSE(PictureHoldsCell(c.pose, 5));
    EXPECT_TRUE(PictureHoldsCell(1 - c.pose, 5));
}

INSTANTIATE_TEST_SUITE_P(Countdowns, HitRedraw,
                         ::testing::Values(RedrawCase{"InPlaceBetweenMoves", 3, PoseB, false},
                                           RedrawCase{"ByTheMoveDueThisTick", 0, PoseA, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrabBattleTest, LastHitBringsAFreshFormationOnTheNextTick)
{
    srand(3);
    Open();
    Tick();
    for (int cell = 0; cell < 15; ++cell)
        crab.cellAlive[cell] = 0;
    crab.moveCountdown = 0;
    Tick();  // moves, pose A, the knocked-out cells blacked out in the picture itself
    ASSERT_EQ(ShownCells(PoseA), std::vector<int>{15});
    short blockRight = short(crab.formationX + 96 + 2 * 2 + 7), blockBottom = short(crab.formationY + 96 + 2 * 2 + 7);
    AimUrchin(short(blockRight + 3), short(blockBottom + 3), -8, -8);
    Tick();
    EXPECT_EQ(crab.cellAlive[15], 0);
    EXPECT_EQ(screen->nonBlackCount(), 0);

    Tick();
    for (BYTE alive : crab.cellAlive)
        EXPECT_EQ(alive, 0x31);
    EXPECT_EQ(crab.urchinState, -4);
    EXPECT_EQ(ShownCells(PoseB), AllCellsBut(-1));
    EXPECT_EQ(screen->nonBlackCount(), 16 * cellBlockPixels);
    // Both pictures are fresh copies: pose A holds all its creatures again.
    for (int cell = 0; cell < crabCellCount; ++cell)
        EXPECT_TRUE(PictureHoldsCell(PoseA, cell)) << cell;
}

bool FormationGone(const CrabBattleState& state)
{
    return std::all_of(std::begin(state.cellAlive), std::end(state.cellAlive), [](BYTE alive) { return alive == 0; });
}

// The sounds that one tick should make, told from the state before and after
// it. A tick that builds a new formation starts the urchin's pause.
std::vector<int> SoundsOfTick(const CrabBattleState& before, const CrabBattleState& after)
{
    std::vector<int> expected;
    if (FormationGone(before))
        return expected;
    if (before.urchinState == 0)
        expected.push_back(launchSlot);
    if (before.urchinState < 1 || before.urchinState > 4)
        return expected;
    if (before.urchinX < 0 || before.urchinX + before.urchinWidth >= W)
        expected.push_back(launchSlot);
    if (before.urchinY < 0 || before.urchinY + before.urchinHeight >= H)
        expected.push_back(launchSlot);
    if (after.urchinState == -5)
        expected.push_back(hitSlot);
    return expected;
}

TEST_F(CrabBattleTest, LaunchesAndWallsSoundOneAndHitsTheOther)
{
    srand(11);
    Open();
    int hits = 0, bounces = 0, formations = 0;
    for (int tick = 1; tick <= 4000; ++tick) {
        CrabBattleState before = crab;
        Tick();
        std::vector<int> expected = SoundsOfTick(before, crab);
        ASSERT_EQ(TakePlayed(), expected) << "tick " << tick;
        hits += crab.urchinState == -5;
        if (before.urchinState > 0)
            bounces += int(std::count(expected.begin(), expected.end(), launchSlot));
        formations += FormationGone(before);
    }
    // The run went through every kind of sound and past whole formations.
    EXPECT_GT(hits, 16);
    EXPECT_GT(bounces, 0);
    EXPECT_GT(formations, 0);
}

struct SoundCase {
    const char* name;
    short soundOn;
    bool launchData, hitData;
};

void PrintTo(const SoundCase& c, std::ostream* os)
{
    *os << c.name;
}

class SoundSetting : public CrabBattleTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundSetting, SilencesOnlyWhatIsOffAndChangesNothingElse)
{
    const SoundCase& c = GetParam();
    Open();
    std::vector<std::vector<int>> full;
    srand(5);
    for (int tick = 0; tick < 1500; ++tick) {
        Tick();
        full.push_back(TakePlayed());
    }
    CrabBattleState fullEnd = crab;

    screen.reset();
    Open();
    if (!c.launchData)
        sceneContext.waveSlots[launchSlot].data = nullptr;
    if (!c.hitData)
        sceneContext.waveSlots[hitSlot].data = nullptr;
    srand(5);
    for (int tick = 0; tick < 1500; ++tick) {
        Tick(c.soundOn);
        std::vector<int> expected;
        for (int slot : full[std::size_t(tick)])
            if (c.soundOn != 0 && (slot == launchSlot ? c.launchData : c.hitData))
                expected.push_back(slot);
        ASSERT_EQ(TakePlayed(), expected) << "tick " << tick;
    }
    EXPECT_EQ(std::memcmp(&crab, &fullEnd, sizeof crab), 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, SoundSetting,
                         ::testing::Values(SoundCase{"SoundOff", 0, true, true},
                                           SoundCase{"AnyNonzeroIsOn", -2, true, true},
                                           SoundCase{"NoLaunchSound", 1, false, true},
                                           SoundCase{"NoHitSound", 1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class MissingPictures : public CrabBattleTest, public ::testing::WithParamInterface<CrabPictureSet> {};

TEST_P(MissingPictures, DrawNothingAndPlayNothing)
{
    Open(GetParam());
    const COLORREF grey = RGB(128, 128, 128);
    screen->fill(grey);
    srand(1);
    for (int tick = 0; tick < 40; ++tick)
        Tick();
    EXPECT_EQ(TakePlayed(), std::vector<int>{});
    int changed = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            changed += screen->pixel(x, y) != grey;
    EXPECT_EQ(changed, 0);
}

INSTANTIATE_TEST_SUITE_P(Sets, MissingPictures,
                         ::testing::Values(CrabPictureSet{false, true, true}, CrabPictureSet{true, true, false},
                                           CrabPictureSet{false, false, false}),
                         [](const auto& info) {
                             const CrabPictureSet& p = info.param;
                             return std::string(p.formationA ? "" : "NoFormation") + (p.urchin ? "" : "NoUrchin");
                         });

}  // namespace
