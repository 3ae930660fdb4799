/*
 * Moves and turns one island outline per tick and shows the result as a whole frame. A tick first
 * advances the state (colour counter, outline, angle, step, position) and then draws from it into
 * the back buffer, which is copied to the screen. All state lives in tumblingIslandsState and
 * starts at zero; a colour counter below 80 marks it as not yet set up.
 */
#include "scenes/tumbling_islands.h"

#include "scenes/geometry_kit.h"
#include "scenes/island_outlines.h"
#include "scenes/random_range.h"
#include "scenes/scene_context.h"
#include "scenes/scene_drawing.h"
#include "scenes/scene_kit.h"

TumblingIslandsState tumblingIslandsState;

namespace {

TumblingIslandsState& islands = tumblingIslandsState;

// Kept as the single-precision values they were.
constexpr double angleStep = double(0.05f);
constexpr double turnEnd = double(6.2f);
// Together with changeUpTo this window is about one angle step wide, so one tick in a turn falls
// inside it: 79 steps give just over 3.95, 80 steps just over 4.0.
constexpr double changeAbove = double(3.95f);
constexpr double changeUpTo = 4.0;
constexpr double viewSpin = -0.5;
constexpr short firstColorCounter = 80;
constexpr short startMargin = 100;
constexpr short farMargin = 100;  // right and bottom
constexpr short nearMargin = 50;  // left and top

short RandomStep()
{
    return short(rnd(6) + 1);
}

short RandomColorCounter()
{
    return short(rnd(120) + firstColorCounter);
}

// Back from the far edge or from the near one; between them the step holds.
short Bounced(short position, short step, short extent)
{
    // Within a margin a new step is drawn on every tick, but its sign points inward until the
    // figure has left. With an extent of 640, position 545 gets a step of -1 to -6.
    if (position >= extent - farMargin)
        return short(-RandomStep());
    if (position <= nearMargin)
        return RandomStep();
    return step;
}

// Positions start at 100 or more from the left and top, and short of the far margins, so the first
// tick does not bounce.
void StartIslands(short W, short H)
{
    islands.islandX = short(rnd(short(W - 2 * startMargin)) + startMargin);
    islands.islandY = short(rnd(short(H - 2 * startMargin)) + startMargin);
    islands.islandDX = RandomStep();
    islands.islandDY = RandomStep();
    islands.islandIndex = rnd(islandCount);
    islands.islandColorCounter = RandomColorCounter();
}

void DrawIsland()
{
    const IslandOutline& outline = islandOutlines[islands.islandIndex];
    // The counter's tens choose the colour: 120 to 129 all give palette index 12.
    COLORREF colour = PALETTEINDEX(WORD(islands.islandColorCounter / 10));
    double angle = islands.islandAngle;
    for (short j = 0; j < outline.pointCount; ++j) {
        // A copy, so that each frame turns the original points and rounding does not build up from
        // frame to frame.
        Point3 p = outline.points[j];
        RotateX(p.x, p.y, p.z, angle);
        RotateY(p.x, p.y, p.z, angle);
        RotateZ(p.x, p.y, p.z, angle);
        SpinAndTilt(p.x, p.y, p.z, viewSpin);
        // The index serves as line flag: point 0 moves the position, the others draw lines.
        PlotPoint(sceneContext.bufferDc, short(p.x + islands.islandX), short(p.y + islands.islandY), j, PS_SOLID,
                  colour);
    }
}

}  // namespace

void TumblingIslandsTick(HWND)
{
    short W = ScreenWidth();
    short H = ScreenHeight();
    if (islands.islandColorCounter < firstColorCounter)
        StartIslands(W, H);
    // A last digit of 9 ends the colour. A counter drawn as 123 lasts seven ticks, up to 129,
    // before the next draw.
    if (islands.islandColorCounter % 10 == 9)
        islands.islandColorCounter = RandomColorCounter();
    else
        ++islands.islandColorCounter;
    // The angle the last frame was drawn at.
    if (changeAbove < islands.islandAngle && islands.islandAngle <= changeUpTo)
        islands.islandIndex = rnd(islandCount);
    // Restarts at one step, not at 0, so a turn is 124 frames, from 0.05 to 6.20.
    if (turnEnd < islands.islandAngle)
        islands.islandAngle = angleStep;
    else
        islands.islandAngle += angleStep;
    islands.islandDX = Bounced(islands.islandX, islands.islandDX, W);
    islands.islandDY = Bounced(islands.islandY, islands.islandDY, H);
    islands.islandX = short(islands.islandX + islands.islandDX);
    islands.islandY = short(islands.islandY + islands.islandDY);

    // Stays selected until the function returns, because the BitBlt below reads from the same
    // context.
    SelectedObject buffer(sceneContext.bufferDc, sceneContext.bufferBitmap);
    FillBlack(sceneContext.bufferDc, 0, 0, W, H);
    DrawIsland();
    BitBlt(sceneContext.screenDc, 0, 0, W, H, sceneContext.bufferDc, 0, 0, SRCCOPY);
}
