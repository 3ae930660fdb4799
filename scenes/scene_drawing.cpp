/*
 * Fills boxes and draws figures point by point: line flag 0 sets the start, and each later call
 * draws on from the position the one before left.
 */
#include "scenes/scene_drawing.h"

#include "scenes/scene_kit.h"

void FillBlack(HDC dc, short x, short y, short width, short height)
{
    RECT rect;
    rect.left = x;
    rect.top = y;
    rect.right = short(x + width);
    rect.bottom = short(y + height);
    FillRect(dc, &rect, GetStockObject(BLACK_BRUSH));
}

void PlotPoint(HDC dc, short x, short y, short lineFlag, short penStyle, COLORREF colour)
{
    if (lineFlag == 0) {
        MoveTo(dc, x, y);
        SetPixel(dc, x, y, colour);
        return;
    }
    HPEN pen = CreatePen(penStyle, 1, colour);
    {
        SelectedObject selected(dc, pen);
        LineTo(dc, x, y);
    }
    // After the guard's block, since a pen must not be deleted while it is selected.
    DeleteObject(pen);
}
