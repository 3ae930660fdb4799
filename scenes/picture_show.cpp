#include "scenes/picture_show.h"

#include "scenes/bmp_loader.h"
#include "scenes/random_range.h"
#include "scenes/scene_context.h"

PictureShowState pictureShowState;

namespace {

PictureShowState& show = pictureShowState;

// The order fixes k in revealPhase = 100 + k. StartPicture draws k from 0 to transitionCount - 1,
// so that count must match this list.
enum Transition : short {
    SpiralInwards,
    SpiralOutwards,
    VerticalStrips,
    HorizontalStrips,
    GrowFromCorner,
    WidenColumn,
    WidenRow,
    GrowFromCentre,
};

// Division truncates towards zero, so Half(-1) is 0: a centred rectangle one pixel too large still
// has its edge at 0 and does not yet meet an end test of < 0.
short Half(short value)
{
    return short(value / 2);
}

bool DividesBoth(short divisor, short width, short height)
{
    return width % divisor == 0 && height % divisor == 0;
}

// The largest number from `from` downwards that divides both sides, at least 1.
short CommonDivisor(short from, short width, short height)
{
    // For 640 x 480 from 100 down this stops at 80, which gives steps of 8 x 6 pixels that land
    // exactly on the edges.
    short divisor = from;
    while (divisor > 1 && !DividesBoth(divisor, width, height))
        --divisor;
    return divisor;
}

// Cuts the picture into e x e cells and starts at the top-left one. The mark is the inner corner
// of the current ring's first cell: 400 x 200 gives 40 x 20 cells and a mark at (40, 20).
void SetUpSpiralInwards(short w, short h)
{
    short e = CommonDivisor(10, w, h);
    show.revealWidth = show.markX = short(w / e);
    show.revealHeight = show.markY = short(h / e);
}

void SetUpSpiralOutwards(short w, short h)
{
    short e = 0;
    // Only an even number of cells per side puts a cell corner at the centre; 400 x 200 gives e =
    // 10 and a start at (160, 80).
    for (short even = 10; even >= 2 && e == 0; even = short(even - 2)) {
        if (DividesBoth(even, w, h))
            e = even;
    }
    if (e) {
        show.revealWidth = short(w / e);
        show.revealHeight = short(h / e);
        show.revealX = short(Half(w) - show.revealWidth);
        show.revealY = short(Half(h) - show.revealHeight);
    } else {
        // With no even divisor, a single cell as large as the picture shows it all at the first
        // step.
        show.revealWidth = w;
        show.revealHeight = h;
    }
    show.markX = show.revealX;
    show.markY = show.revealY;
}

// Relies on revealX and revealY being 0 on entry, since the strips and the inward spiral leave
// them alone. As d divides both sides, d steps cover the picture without a remainder.
void SetUpTransition(short k, short w, short h, short d)
{
    switch (k) {
    case SpiralInwards:
        SetUpSpiralInwards(w, h);
        break;
    case SpiralOutwards:
        SetUpSpiralOutwards(w, h);
        break;
    case VerticalStrips:
        show.revealWidth = short(w / d);
        show.revealHeight = h;
        break;
    case HorizontalStrips:
        show.revealWidth = w;
        show.revealHeight = short(h / d);
        break;
    case GrowFromCorner:
        show.revealWidth = show.markX = short(w / d);
        show.revealHeight = show.markY = short(h / d);
        show.revealX = short(w - show.revealWidth);
        show.revealY = short(h - show.revealHeight);
        break;
    case WidenColumn:
        show.revealWidth = show.markX = short(w / d);
        show.revealHeight = h;
        show.revealX = Half(short(w - show.revealWidth));
        break;
    case WidenRow:
        show.revealWidth = w;
        show.revealHeight = show.markY = short(h / d);
        show.revealY = Half(short(h - show.revealHeight));
        break;
    case GrowFromCentre:
        show.revealWidth = show.markX = short(w / d);
        show.revealHeight = show.markY = short(h / d);
        show.revealX = Half(short(w - show.revealWidth));
        show.revealY = Half(short(h - show.revealHeight));
        break;
    }
}

// One step of the inward spiral; true when it has ended.
bool AdvanceSpiralInwards(short w, short h)
{
    // The ring is closed when the cell is back just below its start. In a width of 400 with cells
    // of 40 the mark goes from 40 up to 240: 200 < 200 fails, so the end comes at 240.
    if (show.revealX + show.revealWidth == show.markX && show.revealY == show.markY) {
        if (Half(w) < show.markX)
            return true;
        show.revealX = show.markX;
        show.revealY = show.markY;
        show.markX = short(show.markX + show.revealWidth);
        show.markY = short(show.markY + show.revealHeight);
    } else if (show.markY > show.revealY) {
        // Along the top row to the ring's last column, then down; the branches below handle the
        // left, right and bottom sides in that order.
        if (w - show.markX > show.revealX)
            show.revealX = short(show.revealX + show.revealWidth);
        else
            show.revealY = short(show.revealY + show.revealHeight);
    } else if (show.markX > show.revealX) {
        show.revealY = short(show.revealY - show.revealHeight);
    } else if (h - show.markY > show.revealY) {
        show.revealY = short(show.revealY + show.revealHeight);
    } else {
        show.revealX = short(show.revealX - show.revealWidth);
    }
    return false;
}

// One step of the outward spiral; the corner cell of each new ring is drawn
// twice while the mark catches up with it. True when it has ended.
bool AdvanceSpiralOutwards(short w, short h)
{
    // A cell above the mark has closed its ring at a new top-left corner. The spiral is over only
    // past both edges, at (-40, -20) for 400 x 200; cells outside the picture draw nothing.
    if (show.markY > show.revealY) {
        if (show.revealX < 0 && show.revealY < 0)
            return true;
        show.markX = show.revealX;
        show.markY = show.revealY;
    } else if (show.markX > show.revealX) {
        show.revealY = short(show.revealY - show.revealHeight);
    } else if (show.revealY == show.markY) {
        if (w - show.revealWidth - show.markX > show.revealX)
            show.revealX = short(show.revealX + show.revealWidth);
        else
            show.revealY = short(show.revealY + show.revealHeight);
    } else if (h - show.revealHeight - show.markY > show.revealY) {
        show.revealY = short(show.revealY + show.revealHeight);
    } else {
        show.revealX = short(show.revealX - show.revealWidth);
    }
    return false;
}

// The running transition one step on; true when its end test is met, which
// is made before it moves.
bool AdvanceTransition(short k, short w, short h)
{
    switch (k) {
    case SpiralInwards:
        return AdvanceSpiralInwards(w, h);
    case SpiralOutwards:
        return AdvanceSpiralOutwards(w, h);
    case VerticalStrips:
        if (show.revealX >= w)
            return true;
        show.revealX = short(show.revealX + show.revealWidth);
        return false;
    case HorizontalStrips:
        if (show.revealY >= h)
            return true;
        show.revealY = short(show.revealY + show.revealHeight);
        return false;
    case GrowFromCorner:
        // With steps of 4 x 2 on 400 x 200 the rectangle starts at (396, 198), reaches (0, 0)
        // after 99 moves and ends at (-4, -2), drawn once more at full size.
        if (show.revealX < 0 && show.revealY < 0)
            return true;
        show.revealX = short(show.revealX - show.markX);
        show.revealY = short(show.revealY - show.markY);
        show.revealWidth = short(show.revealWidth + show.markX);
        show.revealHeight = short(show.revealHeight + show.markY);
        return false;
    case WidenColumn:
        if (show.revealX < 0)
            return true;
        show.revealWidth = short(show.revealWidth + show.markX);
        show.revealX = Half(short(w - show.revealWidth));
        return false;
    case WidenRow:
        if (show.revealY < 0)
            return true;
        show.revealHeight = short(show.revealHeight + show.markY);
        show.revealY = Half(short(h - show.revealHeight));
        return false;
    // GrowFromCentre. Either coordinate is enough, since both sides reach full size after the same
    // number of steps.
    default:
        if (show.revealX < 0 || show.revealY < 0)
            return true;
        show.revealWidth = short(show.revealWidth + show.markX);
        show.revealX = Half(short(w - show.revealWidth));
        show.revealHeight = short(show.revealHeight + show.markY);
        show.revealY = Half(short(h - show.revealHeight));
        return false;
    }
}

// The number of the file after `index` of n, in turn.
short NextIndex(short index, short n)
{
    if (n <= 1)
        return n;
    if (index >= n)
        return 1;
    return short(index + 1);
}

// The directory's search pattern into `pattern`; false when it does not fit.
bool MakePattern(LPSTR pattern, LPCSTR pictureDir)
{
    if (lstrlen(pictureDir) + lstrlen(picturePatterns) >= picturePathSize)
        return false;
    wsprintf(pattern, "%s%s", pictureDir, picturePatterns);
    return true;
}

// The turn's file: the next of the directory, its path in picturePath (the
// empty text for none). Its picture is got ready off the tick. The number of
// files the directory holds.
short ChooseNextFile(LPCSTR pictureDir)
{
    show.picturePath[0] = 0;
    if (!MakePattern(show.picturePath, pictureDir)) {
        show.pictureIndex = 0;
        return 0;
    }
    short n = CountPictureFiles(show.picturePath);
    show.pictureIndex = NextIndex(show.pictureIndex, n);
    if (show.pictureIndex != 0)
        PicturePathAt(show.picturePath, pictureDir, show.picturePath, show.pictureIndex);
    show.pictureAwaited = show.pictureIndex != 0 && show.picturePath[0];
    return n;
}

// The file that follows the one shown, of the n the directory held at its
// turn, got ready while this one is shown.
void PrepareFollowingFile(const RECT& screen, LPCSTR pictureDir, short n)
{
    char path[picturePathSize];
    short following = NextIndex(show.pictureIndex, n);
    if (following == 0 || !MakePattern(path, pictureDir))
        return;
    PicturePathAt(path, pictureDir, path, following);
    if (path[0])
        PreparePictureFile(path, int(screen.right), int(screen.bottom));
}

// The chosen file's picture once it is ready: a photo made to fit, a bitmap
// file as it is (for the screen to cut), or 0 for one refused. False while
// it is not ready.
bool TakeChosenPicture(HDC screenDc, const RECT& screen, HBITMAP* picture)
{
    *picture = HBITMAP();
    if (!show.pictureAwaited)
        return true;
    HBITMAP photo;
    int found = TakePreparedPicture(screenDc, show.picturePath, int(screen.right), int(screen.bottom), &photo);
    if (found == PICTURE_PENDING)
        return false;
    show.pictureAwaited = 0;
    if (found == PICTURE_PHOTO)
        *picture = photo;
    else if (found == PICTURE_BITMAP_FILE)
        *picture = LoadBmpFile(screenDc, show.picturePath);
    return true;
}

// Black screen, the next picture, its place and its transition; false,
// leaving the screen as it is, while the picture is not ready.
bool StartPicture(HDC screenDc, const RECT& screen, LPCSTR pictureDir, HINSTANCE instance)
{
    if (!show.pictureAwaited && pictureDir[0])
        show.filesAtTurn = ChooseNextFile(pictureDir);
    HBITMAP next;
    if (!TakeChosenPicture(screenDc, screen, &next))
        return false;
    FillRect(screenDc, &screen, GetStockObject(BLACK_BRUSH));
    HBITMAP& picture = sceneContext.pictureSlots[0];
    if (picture && DeleteObject(picture))
        picture = HBITMAP();
    if (next)
        picture = next;
    if (!next || show.pictureIndex == 0)
        picture = LoadBitmap(instance, builtInPicture);
    PrepareFollowingFile(screen, pictureDir, pictureDir[0] ? show.filesAtTurn : short(0));

    BITMAP info{};
    if (!GetObject(picture, sizeof info, &info)) {
        // Not even the bird: nothing to reveal, so only the hold runs.
        show.revealPhase = holdTicks;
        return true;
    }
    short w = info.bmWidth;
    short h = info.bmHeight;
    show.revealX = 0;
    show.revealY = 0;
    short right = short(screen.right);
    short bottom = short(screen.bottom);
    if (w < right) {
        show.placeX = rnd(short(right - w));
    } else {
        show.placeX = 0;
        w = right;
    }
    if (h < bottom) {
        show.placeY = rnd(short(bottom - h));
    } else {
        show.placeY = 0;
        h = bottom;
    }
    show.pictureWidth = w;
    show.pictureHeight = h;
    short d = CommonDivisor(100, w, h);
    short k = rnd(transitionCount);
    show.revealPhase = short(firstTransitionPhase + k);
    SetUpTransition(k, w, h, d);
    return true;
}

// The part of this tick's rectangle that lies inside the picture.
void DrawRevealed(HDC screenDc, HDC bufferDc)
{
    // Transitions step past the picture's edges before they end, so the rectangle is cut here and
    // an empty one skipped.
    short left = show.revealX > 0 ? show.revealX : short(0);
    short top = show.revealY > 0 ? show.revealY : short(0);
    int right = show.revealX + show.revealWidth;
    int bottom = show.revealY + show.revealHeight;
    if (right > show.pictureWidth)
        right = show.pictureWidth;
    if (bottom > show.pictureHeight)
        bottom = show.pictureHeight;
    if (right <= left || bottom <= top)
        return;
    HBITMAP previous = SelectObject(bufferDc, sceneContext.pictureSlots[0]);
    if (!previous)
        return;
    BitBlt(screenDc, show.placeX + left, show.placeY + top, right - left, bottom - top, bufferDc, left, top, SRCCOPY);
    // A bitmap must not be deleted while it is selected into a DC, and StartPicture deletes this
    // one later.
    SelectObject(bufferDc, previous);
}

}  // namespace

short CountPictureFiles(LPCSTR pattern)
{
    find_t found;
    if (_dos_findfirst(pattern, _A_NORMAL, &found) != 0)
        return 0;
    short count = 1;
    // The cap keeps count from overflowing a short.
    while (_dos_findnext(&found) == 0 && count < 0x7FFF)
        ++count;
    _dos_findclose(&found);
    return count;
}

LPSTR PicturePathAt(LPSTR output, LPCSTR directory, LPCSTR pattern, short n)
{
    find_t found;
    if (_dos_findfirst(pattern, _A_NORMAL, &found) != 0) {
        output[0] = 0;
        return output;
    }
    // A search that has run out leaves the last match in the record.
    for (short i = 1; i < n; ++i) {
        if (_dos_findnext(&found) != 0)
            break;
    }
    _dos_findclose(&found);
    // The directory is joined as it stands, so it must bring its own trailing separator.
    if (lstrlen(directory) + lstrlen(found.name) >= picturePathSize)
        output[0] = 0;
    else
        wsprintf(output, "%s%s", directory, found.name);
    return output;
}

void PictureShowTick(HWND, HDC screenDc, HDC bufferDc, short left, short top, short right, short bottom,
                     LPCSTR pictureDir, HINSTANCE instance)
{
    if (show.revealPhase >= 1 && show.revealPhase <= holdTicks) {
        --show.revealPhase;
        return;
    }
    if (show.revealPhase == 0) {
        RECT screen{left, top, right, bottom};
        if (!StartPicture(screenDc, screen, pictureDir, instance))
            return;
        if (show.revealPhase == holdTicks)
            return;
    }
    DrawRevealed(screenDc, bufferDc);
    if (AdvanceTransition(short(show.revealPhase - firstTransitionPhase), show.pictureWidth, show.pictureHeight))
        show.revealPhase = holdTicks;
}

void PictureShowEnd()
{
    EndPicturePreparation();
    show.pictureAwaited = 0;
}
