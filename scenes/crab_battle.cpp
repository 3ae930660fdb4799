/*
 * Runs one tick of the battle on state kept between calls: a formation with no cell left is
 * rebuilt, the urchin then pauses, launches or flies, and the formation moves last. The value of
 * urchinState chooses the urchin's step. Hits are read from the screen's pixels, so the urchin
 * must be erased before the test, and knocked-out cells must be painted black for it to pass
 * through them. bufferDc is no back buffer here but the context a picture is selected into for
 * blacking out and stretching.
 */
#include "scenes/crab_battle.h"

#include "scenes/random_range.h"
#include "scenes/scene_context.h"
#include "scenes/scene_drawing.h"
#include "scenes/scene_kit.h"

CrabBattleState crabBattleState;

namespace {

CrabBattleState& crab = crabBattleState;

constexpr BYTE cellPresent = 0x31;
constexpr short movePause = 5;     // ticks between formation moves
constexpr short urchinPause = -5;  // ticks, counted up, before the next launch

// The values are also the in-flight values of urchinState, and LaunchUrchin draws them as rnd(4) +
// 1, so they must stay 1 to 4.
enum UrchinEdge : short { FromLeft = 1, FromTop = 2, FromRight = 3, FromBottom = 4 };

// Pictures are shown at twice their size; a blit copies half the drawn size
// from the picture's corner and stretches it.
short DrawnSize(short pictureSize)
{
    return short(int(float(pictureSize) * 2.0f));
}

short SourceSize(short drawnSize)
{
    return short(int(float(drawnSize) * 0.5f));
}

void GetDrawnSize(HBITMAP picture, short* width, short* height)
{
    // Zeroed first, so a picture GetObject cannot describe gets size 0, which makes CrabBattleTick
    // return without drawing.
    BITMAP info{};
    GetObject(picture, sizeof info, &info);
    *width = DrawnSize(info.bmWidth);
    *height = DrawnSize(info.bmHeight);
}

short FreshSpeed(short range, bool forward)
{
    short speed = short(rnd(range) + 1);
    return forward ? speed : short(-speed);
}

// From the picture selected into bufferDc, the blit source.
void StretchSelectedPicture(short x, short y, short width, short height)
{
    StretchBlt(sceneContext.screenDc, x, y, width, height, sceneContext.bufferDc, 0, 0, SourceSize(width),
               SourceSize(height), SRCCOPY);
}

// Paints the knocked-out cells black inside the selected formation picture,
// which stays so until the next formation reloads it.
void BlackOutKnockedOutCells()
{
    // Poses A and B are separate bitmaps, so this runs before every formation draw: each pose has
    // to catch up with hits made while the other was shown.
    short cellWidth = SourceSize(crab.urchinWidth);
    short cellHeight = SourceSize(crab.urchinHeight);
    for (int cell = 0; cell < crabCellCount; ++cell) {
        if (crab.cellAlive[cell] == 0)
            FillBlack(sceneContext.bufferDc, short(cellWidth * (cell % 4)), short(cellHeight * (cell / 4)), cellWidth,
                      cellHeight);
    }
}

void DrawSelectedFormation()
{
    BlackOutKnockedOutCells();
    StretchSelectedPicture(crab.formationX, crab.formationY, crab.formationWidth, crab.formationHeight);
}

bool FormationGone()
{
    for (BYTE alive : crab.cellAlive)
        if (alive != 0)
            return false;
    return true;
}

// The old place is not erased here: the redraw or move after the last hit has already painted its
// cells black. Slot 2 is not reloaded and must be filled beforehand, as the urchin's size is also
// the cell size.
void BuildFormation()
{
    short W = ScreenWidth();
    short H = ScreenHeight();
    HBITMAP* slots = sceneContext.pictureSlots;
    // Fresh copies bring back the cells that hits blacked out.
    if (slots[0])
        DeleteObject(slots[0]);
    if (slots[1])
        DeleteObject(slots[1]);
    slots[0] = LoadBitmap(moduleInstance, formationPictureA);
    slots[1] = LoadBitmap(moduleInstance, formationPictureB);
    GetDrawnSize(slots[0], &crab.formationWidth, &crab.formationHeight);
    GetDrawnSize(slots[2], &crab.urchinWidth, &crab.urchinHeight);
    for (BYTE& alive : crab.cellAlive)
        alive = cellPresent;
    crab.formationX = rnd(short(W - 2 * crab.formationWidth));
    crab.formationY = rnd(short(H - 2 * crab.formationHeight));
    crab.formationDx = FreshSpeed(crab.urchinWidth, true);
    crab.formationDy = FreshSpeed(crab.urchinHeight, true);
    // Zero lets MoveFormation draw the new formation in this same tick.
    crab.moveCountdown = 0;
    crab.urchinState = urchinPause;
}

void LaunchUrchin(short soundOn)
{
    short W = ScreenWidth();
    short H = ScreenHeight();
    short edge = short(rnd(4) + 1);
    // The launch tick only places the urchin, and DrawUrchin shows it there; moving and hit tests
    // begin with the next tick.
    crab.urchinState = edge;
    switch (edge) {
    case FromLeft:  // keeps the vertical place and speed of the urchin before
        crab.urchinX = 0;
        crab.urchinDx = FreshSpeed(crab.urchinWidth, true);
        break;
    case FromRight:
        // Touches the right wall exactly, so the first FlyUrchin call treats it as a bounce: new
        // speeds, still leftward, and the sound once more.
        crab.urchinX = short(W - crab.urchinWidth);
        crab.urchinDx = FreshSpeed(crab.urchinWidth, false);
        break;
    case FromTop:
        crab.urchinX = rnd(short(W - crab.urchinWidth));
        crab.urchinDx = FreshSpeed(crab.urchinWidth, true);
        crab.urchinY = 0;
        crab.urchinDy = FreshSpeed(crab.urchinHeight, true);
        break;
    case FromBottom:
        crab.urchinX = rnd(short(W - crab.urchinWidth));
        crab.urchinDx = FreshSpeed(crab.urchinWidth, true);
        crab.urchinY = short(H - crab.urchinHeight);
        crab.urchinDy = FreshSpeed(crab.urchinHeight, false);
        break;
    }
    PlaySceneSound(0, soundOn);
}

// Walks five steps ahead from each corner of the urchin and reads the screen
// inside the formation's rectangle; the first non-black point knocks out the
// cell under it.
bool UrchinHitsFormation()
{
    short W = ScreenWidth();
    short H = ScreenHeight();
    short sx = crab.urchinDx > 0 ? 1 : -1;
    short sy = crab.urchinDy > 0 ? 1 : -1;
    short right = short(crab.urchinX + crab.urchinWidth);
    short bottom = short(crab.urchinY + crab.urchinHeight);
    const POINT corners[4] = {
        {crab.urchinX, crab.urchinY}, {right, crab.urchinY}, {crab.urchinX, bottom}, {right, bottom}};
    short formationRight = short(crab.formationX + crab.formationWidth);
    short formationBottom = short(crab.formationY + crab.formationHeight);
    for (const POINT& corner : corners) {
        for (short k = 1; k <= 5; ++k) {
            short x = short(corner.x + k * sx);
            short y = short(corner.y + k * sy);
            if (x < 0 || x >= W || y < 0 || y >= H)
                break;
            if (x < crab.formationX || x > formationRight || y < crab.formationY || y > formationBottom)
                continue;
            if (GetPixel(sceneContext.screenDc, x, y) == 0)
                continue;
            // With the formation at (100, 80) and cells of 32 x 32, the point (170, 120) gives row
            // 40 / 32 = 1 and column 70 / 32 = 2, so cell 1 * 4 + 2 = 6. The row must be divided
            // before it is multiplied by 4.
            short cell =
                short((y - crab.formationY) / crab.urchinHeight * 4 + (x - crab.formationX) / crab.urchinWidth);
            if (cell >= 0 && cell < crabCellCount)
                crab.cellAlive[cell] = 0;
            crab.urchinState = urchinPause;
            return true;
        }
    }
    return false;
}

void RedrawFormationInPlace()
{
    SelectedObject picture(sceneContext.bufferDc, sceneContext.pictureSlots[crab.frameIndex]);
    if (picture)
        DrawSelectedFormation();
}

void FlyUrchin(short soundOn)
{
    short W = ScreenWidth();
    short H = ScreenHeight();
    // Erased at the old place before the hit test, or the corners could read the urchin's own
    // pixels as a hit.
    FillBlack(sceneContext.screenDc, crab.urchinX, crab.urchinY, crab.urchinWidth, crab.urchinHeight);
    // Tested before the move, so the urchin can stand past an edge for a tick or more. With W 640,
    // width 32 and x 620 it turns, as 652 >= 640; a new speed of -5 leaves its right edge at 647,
    // and it turns again next tick.
    if (crab.urchinX < 0 || short(crab.urchinX + crab.urchinWidth) >= W) {
        crab.urchinDx = FreshSpeed(crab.urchinWidth, crab.urchinX < 0);
        crab.urchinDy = FreshSpeed(crab.urchinHeight, crab.urchinDy > 0);
        PlaySceneSound(0, soundOn);
    }
    if (crab.urchinY < 0 || short(crab.urchinY + crab.urchinHeight) >= H) {
        crab.urchinDx = FreshSpeed(crab.urchinWidth, crab.urchinDx > 0);
        crab.urchinDy = FreshSpeed(crab.urchinHeight, crab.urchinY < 0);
        PlaySceneSound(0, soundOn);
    }
    crab.urchinX = short(crab.urchinX + crab.urchinDx);
    crab.urchinY = short(crab.urchinY + crab.urchinDy);
    if (!UrchinHitsFormation())
        return;
    // With the move due this tick, the move itself redraws the formation.
    if (crab.moveCountdown != 0)
        RedrawFormationInPlace();
    PlaySceneSound(1, soundOn);
}

void DrawUrchin()
{
    // After a hit the state is already negative, so the erased urchin is not drawn again.
    if (crab.urchinState < FromLeft || crab.urchinState > FromBottom)
        return;
    SelectedObject picture(sceneContext.bufferDc, sceneContext.pictureSlots[2]);
    if (picture)
        StretchSelectedPicture(crab.urchinX, crab.urchinY, crab.urchinWidth, crab.urchinHeight);
}

// The formation keeps one formation size away from every edge; like the
// urchin's walls, the margins are tested before the move.
void TurnFormationAtMargins()
{
    short W = ScreenWidth();
    short H = ScreenHeight();
    // With W 640 and a formation 128 wide, it turns right below x 128 and left from x 384 on.
    if (crab.formationX < crab.formationWidth || short(crab.formationX + 2 * crab.formationWidth) >= W) {
        crab.formationDx = FreshSpeed(crab.urchinWidth, crab.formationX < crab.formationWidth);
        crab.formationDy = FreshSpeed(crab.urchinHeight, crab.formationDy > 0);
    }
    if (crab.formationY < crab.formationHeight || short(crab.formationY + 2 * crab.formationHeight) >= H) {
        crab.formationDx = FreshSpeed(crab.urchinWidth, crab.formationDx > 0);
        crab.formationDy = FreshSpeed(crab.urchinHeight, crab.formationY < crab.formationHeight);
    }
}

void MoveFormation()
{
    if (crab.moveCountdown > 0) {
        --crab.moveCountdown;
        return;
    }
    crab.frameIndex = crab.frameIndex == 0 ? 1 : 0;
    SelectedObject picture(sceneContext.bufferDc, sceneContext.pictureSlots[crab.frameIndex]);
    if (picture) {
        BlackOutKnockedOutCells();
        FillBlack(sceneContext.screenDc, crab.formationX, crab.formationY, crab.formationWidth, crab.formationHeight);
        TurnFormationAtMargins();
        crab.formationX = short(crab.formationX + crab.formationDx);
        crab.formationY = short(crab.formationY + crab.formationDy);
        StretchSelectedPicture(crab.formationX, crab.formationY, crab.formationWidth, crab.formationHeight);
    }
    crab.moveCountdown = movePause;
}

}  // namespace

void CrabBattleTick(HWND, short soundOn)
{
    if (FormationGone())
        BuildFormation();
    // Without its pictures the scene has nothing to draw and no cell grid.
    if (crab.formationWidth <= 0 || crab.formationHeight <= 0 || crab.urchinWidth <= 0 || crab.urchinHeight <= 0)
        return;
    // A pause of -5 reaches 0 after five ticks and the launch comes on the sixth; the tick that
    // builds a formation already counts as the first.
    if (crab.urchinState < 0)
        ++crab.urchinState;
    else if (crab.urchinState == 0)
        LaunchUrchin(soundOn);
    else
        FlyUrchin(soundOn);
    DrawUrchin();
    // Moving after the urchin is drawn puts the formation on top where the two overlap.
    MoveFormation();
}
