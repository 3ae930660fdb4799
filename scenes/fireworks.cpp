/*
 * Moves each slot one step a tick: a live burst draws one figure or frees itself, and a free slot
 * may launch. The age, set against the limit fixed at launch, decides between growing, wiping and
 * freeing. Figures stay in the buffer between ticks, so a wipe must use the centre and sizes of
 * the growth.
 */
#include "scenes/fireworks.h"

#include <cmath>

#include "scenes/random_range.h"
#include "scenes/scene_context.h"
#include "scenes/scene_drawing.h"
#include "scenes/scene_kit.h"

FireworksState fireworksState;

namespace {

FireworksState& fireworks = fireworksState;

constexpr double angleStep = 0.02094393333333333;  // 6.28318 / 300
constexpr double angleEnd = 6.28318;
constexpr short growthLength = 8;
constexpr short edgeMargin = 90;
constexpr short colourCount = 19;

bool AllSlotsFree()
{
    for (short age : fireworks.burstAge)
        if (age != 0)
            return false;
    return true;
}

// The rose curve of size r: radius 3r sin(r θ) at angle θ, counter-clockwise
// on the screen, traced by 300 lines from the centre dot on.
void DrawFigure(short centreX, short centreY, short r, COLORREF colour)
{
    HDC dc = sceneContext.bufferDc;
    PlotPoint(dc, centreX, centreY, 0, PS_SOLID, PALETTEINDEX(0));
    double amplitude = 3 * r;
    double phaseStep = r * angleStep;
    // The phase runs r times as fast as theta; both passes add it up in the same way, so equal r
    // gives equal points.
    double phi = phaseStep;
    for (double theta = angleStep; theta <= angleEnd; theta += angleStep) {
        short x = short(centreX + int(std::cos(theta) * std::sin(phi) * amplitude));
        short y = short(centreY - int(std::sin(theta) * std::sin(phi) * amplitude));
        PlotPoint(dc, x, y, 1, PS_SOLID, colour);
        phi += phaseStep;
    }
}

// Launched at age 10, the limit is 18: ages 10 to 17 draw r 10 to 17, ages 18 to 25 wipe those
// sizes, and age 26 gives r 18, which frees the slot.
void TickBurst(int k)
{
    short age = fireworks.burstAge[k];
    short limit = fireworks.burstLimit[k];
    bool growing = age < limit;
    short r = growing ? age : short(age - growthLength);
    if (r >= limit) {
        fireworks.burstAge[k] = 0;
        return;
    }
    // Wiping repeats the growth figures in black, pixel for pixel.
    WORD colour = growing ? WORD(rnd(colourCount)) : WORD(0);
    DrawFigure(fireworks.burstX[k], fireworks.burstY[k], r, PALETTEINDEX(colour));
    fireworks.burstAge[k] = short(age + 1);
}

void MaybeLaunchBurst(int k)
{
    // One chance in ten a tick; the first figure comes on the next tick.
    if (rnd(10) != 8)
        return;
    short W = ScreenWidth();
    short H = ScreenHeight();
    fireworks.burstAge[k] = short(rnd(15) + 10);
    fireworks.burstLimit[k] = short(fireworks.burstAge[k] + growthLength);
    // A width of 640 gives 90 to 549; at 180 or less the range is empty and the centre stays at
    // 90.
    fireworks.burstX[k] = short(rnd(short(W - 2 * edgeMargin)) + edgeMargin);
    fireworks.burstY[k] = short(rnd(short(H - 2 * edgeMargin)) + edgeMargin);
}

}  // namespace

void FireworksTick(HWND)
{
    short W = ScreenWidth();
    short H = ScreenHeight();
    SelectedObject buffer(sceneContext.bufferDc, sceneContext.bufferBitmap);
    // Bursts pile up in the buffer; only when none lives is it cleared.
    if (AllSlotsFree())
        FillBlack(sceneContext.bufferDc, 0, 0, W, H);
    for (int k = 0; k < burstSlotCount; ++k) {
        if (fireworks.burstAge[k] > 0)
            TickBurst(k);
        else
            MaybeLaunchBurst(k);
    }
    BitBlt(sceneContext.screenDc, 0, 0, W, H, sceneContext.bufferDc, 0, 0, SRCCOPY);
}
