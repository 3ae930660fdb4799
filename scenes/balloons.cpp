#include "scenes/balloons.h"

#include "scenes/random_range.h"
#include "scenes/scene_context.h"
#include "scenes/scene_drawing.h"
#include "scenes/scene_kit.h"

BalloonsState balloonsState;

namespace {

BalloonsState& balloons = balloonsState;

constexpr short luckyDraw = 8;  // a chance comes true when its draw gives this

void StartBalloons(short balloonSpeed)
{
    BITMAP info{};
    GetObject(sceneContext.pictureSlots[0], sizeof info, &info);
    balloons.boxWidth = info.bmWidth;
    balloons.boxHeight = info.bmHeight;
    for (short& y : balloons.balloonY)
        y = short(-balloons.boxHeight);
    short first = rnd(balloonCount);
    balloons.balloonX[first] = short(rnd(short(ScreenWidth() - 3 * balloons.boxWidth)) + balloons.boxWidth);
    balloons.balloonY[first] = ScreenHeight();
    balloons.sideStep = balloonSpeed == 1 ? 1 : 5;
    balloons.riseStep = balloonSpeed == 1 ? 1 : balloonSpeed == 3 ? 30 : 5;
}

bool InBurstZone(short x, short y)
{
    return y > 0 && y < ScreenHeight() / 4 && x > 0 && x < ScreenWidth() - balloons.boxWidth;
}

// Draws only for the speeds that burst at all.
bool BurstChance(short balloonSpeed)
{
    switch (balloonSpeed) {
    case 1:
        return rnd(200) == luckyDraw;
    case 2:
    case 3:
        return rnd(50) == luckyDraw;
    default:
        return false;
    }
}

bool ReturnChance(short balloonSpeed)
{
    if (balloonSpeed == 3 && rnd(20) == luckyDraw)
        return true;
    return rnd(200) == luckyDraw;
}

// Selects a picture into the sprite context, keeping in `own` the bitmap the
// context had before the tick's first selection; false if it cannot be.
bool SelectSprite(HBITMAP picture, HBITMAP* own)
{
    HBITMAP previous = SelectObject(sceneContext.spriteDc, picture);
    if (previous && !*own)
        *own = previous;
    return bool(previous);
}

// Paints a picture's box at (x, y), ORed into the buffer: its black leaves
// the buffer as it is. A picture that cannot be selected is not painted.
void PaintBox(HBITMAP picture, short x, short y, HBITMAP* own)
{
    if (SelectSprite(picture, own))
        BitBlt(sceneContext.bufferDc, x, y, balloons.boxWidth, balloons.boxHeight, sceneContext.spriteDc, 0, 0,
               SRCPAINT);
}

void Sway(short& x)
{
    if (rand() % 2 != 0)
        x = short(x - (rnd(balloons.sideStep) + 1));
    else
        x = short(x + (rnd(balloons.sideStep) + 1));
}

}  // namespace

void BalloonsTick(HWND, short soundOn, short balloonSpeed)
{
    if (balloons.boxWidth == 0)
        StartBalloons(balloonSpeed);
    short W = ScreenWidth();
    short H = ScreenHeight();
    SelectedObject buffer(sceneContext.bufferDc, sceneContext.bufferBitmap);
    if (!buffer)
        return;
    FillBlack(sceneContext.bufferDc, 0, 0, W, H);
    HBITMAP spriteBitmap = HBITMAP();
    SelectSprite(sceneContext.pictureSlots[0], &spriteBitmap);
    bool popped = false;
    for (int i = 0; i < balloonCount; ++i) {
        short& x = balloons.balloonX[i];
        short& y = balloons.balloonY[i];
        if (InBurstZone(x, y) && BurstChance(balloonSpeed)) {
            PaintBox(sceneContext.pictureSlots[burstSlot], x, y, &spriteBitmap);
            y = short(-balloons.boxHeight);
            popped = true;
        } else if (y > -balloons.boxHeight) {
            PaintBox(sceneContext.pictureSlots[i % 4], x, y, &spriteBitmap);
            Sway(x);
            y = short(y - (rnd(balloons.riseStep) + 1));
        } else if (ReturnChance(balloonSpeed)) {
            x = rnd(short(W - balloons.boxWidth));
            y = H;
        }
    }
    if (popped)
        PlaySceneSound(0, soundOn);
    BitBlt(sceneContext.screenDc, 0, 0, W, H, sceneContext.bufferDc, 0, 0, SRCCOPY);
    if (spriteBitmap)
        SelectObject(sceneContext.spriteDc, spriteBitmap);
}
