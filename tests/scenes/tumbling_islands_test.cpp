/*
 * Checks the tumbling islands scene tick by tick against a second run of the random generator. The
 * tick tests set or read the scene's global state, seed rand, run a tick and compare state and
 * pixels with what ClassicRand predicts from the same seed. The prediction must make its draws in
 * the scene's own order, since one draw too many or too few shifts the values after it. Angles are
 * mostly compared exactly, which is why single precision constants widened to double appear in the
 * expectations.
 */
#include "scenes/tumbling_islands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/kernel/objects.h"
#include "scene_test.h"
#include "scenes/island_outlines.h"

namespace {

TumblingIslandsState& islands = tumblingIslandsState;

// The float 0.05 widened to double is about 0.0500000007, a little above the double 0.05. The
// exact comparisons of the angle need this value; the plain double literal would fail them.
constexpr double angleStep = double(0.05f);
constexpr COLORREF marker = RGB(1, 2, 3);  // in no palette entry

TEST(IslandOutlinesTest, AreClosedFlatAndSpanTheirRanges)
{
    const struct {
        const char* name;
        int points;
        int minX, maxX, minY, maxY;
    } expected[islandCount] = {
        {"Hokkaido", 75, -148, 146, -180, 68},
        {"Shikoku", 37, -80, 100, -58, 74},
        {"Kyushu", 78, -30, 80, -54, 104},
        {"Honshu", 140, -84, 147, -96, 138},
    };
    for (int index = 0; index < islandCount; ++index) {
        const auto& e = expected[index];
        SCOPED_TRACE(e.name);
        const IslandOutline& outline = islandOutlines[index];
        ASSERT_EQ(outline.pointCount, e.points);
        const Point3* begin = outline.points;
        const Point3* end = begin + outline.pointCount;
        EXPECT_EQ(begin[0].x, end[-1].x);
        EXPECT_EQ(begin[0].y, end[-1].y);
        EXPECT_TRUE(std::all_of(begin, end, [](const Point3& p) { return p.z == 0; }));
        auto byX = std::minmax_element(begin, end, [](const Point3& a, const Point3& b) { return a.x < b.x; });
        auto byY = std::minmax_element(begin, end, [](const Point3& a, const Point3& b) { return a.y < b.y; });
        EXPECT_EQ(byX.first->x, e.minX);
        EXPECT_EQ(byX.second->x, e.maxX);
        EXPECT_EQ(byY.first->y, e.minY);
        EXPECT_EQ(byY.second->y, e.maxY);
    }
    EXPECT_EQ(ShikokuOutline[0].x, 70);
    EXPECT_EQ(ShikokuOutline[0].y, 32);
}

// The tumble of one outline point: about x, y and z by the angle, then the
// view's spin of -0.5 and tilt.
Point3 Tumbled(Point3 p, double angle)
{
    // The coordinates are shorts, so a rotation drops its fractions before the next one starts,
    // and the order can't be changed or the turns merged: 32 times the cosine of 0.05 is 31.96 and
    // goes on as 31.
    RotateX(p.x, p.y, p.z, angle);
    RotateY(p.x, p.y, p.z, angle);
    RotateZ(p.x, p.y, p.z, angle);
    SpinAndTilt(p.x, p.y, p.z, -0.5);
    return p;
}

class TumblingIslandsTest : public SceneTest {
protected:
    static void Tick() { TumblingIslandsTick(sceneContext.saverWindow); }

    // How many draws of the generator one tick makes: seeded with `seed`
    // first, the generator's next value is looked for in that seed's run.
    static int DrawsOfTick(unsigned seed)
    {
        srand(seed);
        Tick();
        int next = rand();
        // ClassicRand yields the run that rand gives for the same seed. If the value after the
        // tick is the run's third, two draws came before it and the result is 2; -1 means that it
        // isn't among the first 16.
        ClassicRand draws(seed);
        for (int made = 0; made < 16; ++made)
            if (draws.next() == next)
                return made;
        return -1;
    }

    // A seed whose first 16 values differ, so that DrawsOfTick is sure.
    static unsigned DistinctSeed()
    {
        return SeedWhere([](ClassicRand& draws) {
            std::vector<int> values;
            for (int k = 0; k < 16; ++k)
                values.push_back(draws.next());
            std::sort(values.begin(), values.end());
            return std::adjacent_find(values.begin(), values.end()) == values.end();
        });
    }

    // Running, far from every edge and standing still: no bounce draws.
    static void Park(short x, short y, short counter, double angle, short index = 0)
    {
        // The two zeros are the steps, so a tick leaves the figure in place as long as x and y lie
        // outside the margins where Bounced draws.
        islands = {x, y, 0, 0, index, counter, angle};
    }

    // Between ticks the back buffer is selected nowhere.
    static bool BufferFree()
    {
        // GDI selects a bitmap into one device context at a time, so this fails while the buffer
        // is still selected in another one. On success the former bitmap is put back, which frees
        // the buffer again.
        HBITMAP previous = SelectObject(sceneContext.spriteDc, sceneContext.bufferBitmap);
        if (!previous)
            return false;
        SelectObject(sceneContext.spriteDc, previous);
        return true;
    }
};

// The bounce, as the scene is to draw it: back from W - 100 or more, on from 50 or less.
int Bounced(ClassicRand& draws, int position, int step, int extent)
{
    // The far margin is asked first, which decides on screens so small that the margins overlap:
    // with an extent of 120, a position of 30 is past 20 and goes back. Between the margins
    // nothing is drawn from the generator, so the later draws don't shift.
    if (position >= extent - 100)
        return -(draws.rnd(6) + 1);
    if (position <= 50)
        return draws.rnd(6) + 1;
    return step;
}

struct ScreenSize {
    int width, height;
};

void PrintTo(const ScreenSize& s, std::ostream* os)
{
    *os << s.width << "x" << s.height;
}

class IslandsFirstTick : public TumblingIslandsTest, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(IslandsFirstTick, StartsFromItsDrawsAndShowsTheOutlineAlone)
{
    const ScreenSize size = GetParam();
    const int W = size.width, H = size.height;
    screen.emplace(W, H);
    screen->fill(marker);
    ClassicRand draws(6);
    int x = draws.rnd(W - 200) + 100, y = draws.rnd(H - 200) + 100;
    int dx = draws.rnd(6) + 1, dy = draws.rnd(6) + 1;
    int index = draws.rnd(4);
    int counter = draws.rnd(120) + 80;
    // A counter that ends in 9 is drawn anew, another goes up by one: 123 becomes 124, 129 is
    // replaced. The bounces draw after this, so their lines must stay below it.
    counter = counter % 10 == 9 ? draws.rnd(120) + 80 : counter + 1;
    dx = Bounced(draws, x, dx, W);
    dy = Bounced(draws, y, dy, H);
    srand(6);
    Tick();
    EXPECT_EQ(islands.islandIndex, index);
    EXPECT_EQ(islands.islandColorCounter, counter);
    EXPECT_EQ(islands.islandDX, dx);
    EXPECT_EQ(islands.islandDY, dy);
    EXPECT_EQ(islands.islandX, x + dx);
    EXPECT_EQ(islands.islandY, y + dy);
    EXPECT_EQ(islands.islandAngle, angleStep);
    EXPECT_TRUE(BufferFree());

    // The frame replaces the screen whole: black, and the closed outline in
    // one colour, every corner of it drawn.
    const IslandOutline& outline = islandOutlines[index];
    COLORREF colour = PaletteColour(counter / 10);
    int left = W, top = H, right = 0, bottom = 0;
    for (int j = 0; j < outline.pointCount; ++j) {
        Point3 p = Tumbled(outline.points[j], angleStep);
        int px = p.x + x + dx, py = p.y + y + dy;
        // The box around the corners has its right and bottom one past the last pixel and is
        // clipped to the screen below. As marker isn't black, a pixel left untouched outside the
        // box would make the two counts differ.
        left = std::min(left, px);
        top = std::min(top, py);
        right = std::max(right, px + 1);
        bottom = std::max(bottom, py + 1);
        if (px >= 0 && py >= 0 && px < W && py < H) {
            EXPECT_EQ(screen->pixel(px, py), colour) << "corner " << j;
        }
    }
    int inside = screen->nonBlackCount(std::max(left, 0), std::max(top, 0), std::min(right, W), std::min(bottom, H));
    EXPECT_EQ(screen->nonBlackCount(), inside);
    // More pixels than twice the corners means that lines join them; on the small screens too much
    // may be cut off to ask for this.
    if (W > 400 && H > 400) {
        EXPECT_GT(inside, 2 * outline.pointCount);
    }
    for (int py = 0; py < H; ++py)
        for (int px = 0; px < W; ++px) {
            COLORREF pixel = screen->pixel(px, py);
            ASSERT_TRUE(pixel == 0 || pixel == colour) << px << "," << py;
        }
}

// Up to 200 a side the start's ranges are empty: the figure starts at (100, 100).
INSTANTIATE_TEST_SUITE_P(Screens, IslandsFirstTick,
                         ::testing::Values(ScreenSize{640, 480}, ScreenSize{1280, 1024}, ScreenSize{201, 260},
                                           ScreenSize{200, 200}, ScreenSize{1, 1}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(TumblingIslandsTest, ShikokusFirstPointAtAngle0Point05)
{
    Point3 p = ShikokuOutline[0];
    const Point3 stages[] = {{70, 31, 1}, {69, 31, -2}, {67, 34, -2}, {59, 15, 42}};
    RotateX(p.x, p.y, p.z, angleStep);
    EXPECT_EQ((std::vector<short>{p.x, p.y, p.z}), (std::vector<short>{stages[0].x, stages[0].y, stages[0].z}));
    RotateY(p.x, p.y, p.z, angleStep);
    EXPECT_EQ((std::vector<short>{p.x, p.y, p.z}), (std::vector<short>{stages[1].x, stages[1].y, stages[1].z}));
    RotateZ(p.x, p.y, p.z, angleStep);
    EXPECT_EQ((std::vector<short>{p.x, p.y, p.z}), (std::vector<short>{stages[2].x, stages[2].y, stages[2].z}));
    SpinAndTilt(p.x, p.y, p.z, -0.5);
    EXPECT_EQ((std::vector<short>{p.x, p.y, p.z}), (std::vector<short>{stages[3].x, stages[3].y, stages[3].z}));

    // Drawn with the origin at (300, 200): the angle above 6.2 starts again at 0.05.
    screen.emplace(640, 480);
    // One step of (1, 1) takes the origin from (299, 199) to (300, 200), and the point's (59, 15)
    // then lands on (359, 215). The counter goes from 100 to 101 and so stays with palette entry
    // 10.
    islands = {299, 199, 1, 1, 1, 100, 6.3};
    srand(1);
    Tick();
    EXPECT_EQ(islands.islandAngle, angleStep);
    EXPECT_EQ(screen->pixel(359, 215), PaletteColour(10));
    // MoveTo returns the position the pen had before the move, so this reads where the last line
    // ended; the new position itself doesn't matter.
    DWORD position = MoveTo(sceneContext.bufferDc, 0, 0);
    EXPECT_EQ(short(LOWORD(position)), 359) << "the outline ends where it began";
    EXPECT_EQ(short(HIWORD(position)), 215);
}

TEST_F(TumblingIslandsTest, BouncesBackFromTheMarginsWhateverTheStep)
{
    const int W = 640, H = 480;
    const struct {
        short x, y, dx, dy;
    } cases[] = {
        {540, 240, 3, 2},                     // at W - 100
        {600, 240, -2, 2},                    // beyond it, already going left: a new step all the same
        {539, 240, 3, 2},                     // inside
        {50, 240, -4, 2},                     // at 50
        {10, 240, 5, 2},                      // beyond it, already going right
        {51, 240, -4, 2},  {320, 380, 3, 1},  // at H - 100
        {320, 50, 3, -1},  {320, 379, 3, 1}, {320, 51, 3, -1}, {540, 50, 3, -1},  // both: across first
        {0, 470, -6, 6},
    };
    screen.emplace(W, H);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.x << "," << c.y << " stepping " << c.dx << "," << c.dy);
        // Counter 100 and angle 1.0 ask for no draw of their own, so the bounces take the first
        // values of seed 9. At (540, 50) x draws first and gets a negative step, then y draws and
        // gets a positive one.
        islands = {c.x, c.y, c.dx, c.dy, 0, 100, 1.0};
        ClassicRand draws(9);
        int dx = Bounced(draws, c.x, c.dx, W);
        int dy = Bounced(draws, c.y, c.dy, H);
        srand(9);
        Tick();
        EXPECT_EQ(islands.islandDX, dx);
        EXPECT_EQ(islands.islandDY, dy);
        EXPECT_EQ(islands.islandX, c.x + dx);
        EXPECT_EQ(islands.islandY, c.y + dy);
    }
}

// From the start, on a screen wide enough that the figure, parked at its
// centre, never reaches a margin: the only draws are the colour counter's
// and the island change's, on the 80th tick of each turn of 124.
TEST_F(TumblingIslandsTest, ChangesIslandOnTicks80And204And328AndCountsColours)
{
    screen.emplace(800, 600);
    plat::ObjectCounts open = plat::LiveObjects();
    const unsigned seed = DistinctSeed();
    srand(2);
    Tick();
    islands.islandX = 400;
    islands.islandY = 300;
    islands.islandDX = islands.islandDY = 0;
    for (int tick = 2; tick <= 330; ++tick) {
        SCOPED_TRACE(::testing::Message() << "tick " << tick);
        TumblingIslandsState before = islands;
        bool changes = tick == 80 || tick == 204 || tick == 328;
        bool newColour = before.islandColorCounter % 10 == 9;
        ASSERT_EQ(DrawsOfTick(seed), int(newColour) + int(changes));
        ClassicRand draws(seed);
        int counter = newColour ? draws.rnd(120) + 80 : before.islandColorCounter + 1;
        EXPECT_EQ(islands.islandColorCounter, counter);
        // The island's draw follows the colour's in the same run, so draws is carried on here:
        // when both fall on one tick, the index is the second value.
        EXPECT_EQ(islands.islandIndex, changes ? draws.rnd(4) : before.islandIndex);
        // Tick 125 is turn tick 1 again. The island changes at turn tick 80 because 79 steps have
        // brought the angle just above the single precision 3.95, and one step later it is already
        // above 4.0.
        int turnTick = (tick - 1) % 124 + 1;
        EXPECT_NEAR(islands.islandAngle, turnTick * 0.05, 1e-6);
        if (turnTick == 1) {
            EXPECT_EQ(islands.islandAngle, angleStep);
        }
        EXPECT_EQ(islands.islandX, 400);
        EXPECT_EQ(islands.islandY, 300);
        ASSERT_FALSE(HasFailure());
    }
    EXPECT_TRUE(BufferFree());
    EXPECT_EQ(plat::LiveObjects(), open) << plat::LiveObjects().describe();
}

TEST_F(TumblingIslandsTest, ColourCounterCountsUpToItsNextNineThenDrawsAgain)
{
    screen.emplace(640, 480);
    const unsigned seed = DistinctSeed();
    // 129 is replaced at once.
    Park(320, 240, 129, 1.0);
    ASSERT_EQ(DrawsOfTick(seed), 1);
    EXPECT_EQ(islands.islandColorCounter, ClassicRand(seed).rnd(120) + 80);
    // 120 counts 121 ... 129, drawing in index 12 each time, then draws.
    Park(320, 240, 120, 1.0);
    // The new value is drawn by the tick that finds 129, not by the one that reaches it, so nine
    // ticks pass without a draw.
    for (int tick = 1; tick <= 9; ++tick) {
        ASSERT_EQ(DrawsOfTick(seed), 0) << tick;
        EXPECT_EQ(islands.islandColorCounter, 120 + tick);
        Point3 first = Tumbled(HokkaidoOutline[0], islands.islandAngle);
        EXPECT_EQ(screen->pixel(320 + first.x, 240 + first.y), PaletteColour(12)) << tick;
    }
    ASSERT_EQ(DrawsOfTick(seed), 1);
    EXPECT_EQ(islands.islandColorCounter, ClassicRand(seed).rnd(120) + 80);
}

TEST_F(TumblingIslandsTest, ChangeWindowAndTurnEndUseTheSinglePrecisionEdges)
{
    // The window for an island change excludes 3.95f and includes 4.0. The turn ends above 6.2f,
    // which lies a little below the double 6.2, while 3.95f lies a little above the double 3.95.
    const double lower = double(3.95f), turnEnd = double(6.2f);
    const struct {
        double before;
        bool changes;
        double after;
    } cases[] = {
        {4.0, true, 4.0 + angleStep},
        {std::nextafter(4.0, 5.0), false, std::nextafter(4.0, 5.0) + angleStep},
        {lower, false, lower + angleStep},
        {std::nextafter(lower, 4.0), true, std::nextafter(lower, 4.0) + angleStep},
        {3.95, false, 3.95 + angleStep},  // the double 3.95 lies below the edge
        {turnEnd, false, turnEnd + angleStep},
        {std::nextafter(turnEnd, 7.0), false, angleStep},
        {6.3, false, angleStep},
        {100.0, false, angleStep},
    };
    screen.emplace(640, 480);
    const unsigned seed = DistinctSeed();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "angle " << c.before);
        // Counter 100 and the middle of the screen draw nothing, so the count is 1 or 0 by the
        // island change alone. The angle tested is the one before the tick: 6.3 and 100.0 both
        // start again at one step.
        Park(320, 240, 100, c.before);
        EXPECT_EQ(DrawsOfTick(seed), int(c.changes));
        EXPECT_EQ(islands.islandAngle, c.after);
    }
}

}  // namespace
