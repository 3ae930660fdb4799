// Drawing operations that several scenes share.
#pragma once

#include "platform/win16.h"

// Fills (x, y) to (x + width, y + height) with the black stock brush; the
// right and bottom edges are left out, as FillRect does.
void FillBlack(HDC dc, short x, short y, short width, short height);

// Line flag 0: moves the current position to (x, y) and sets that pixel.
// Otherwise draws from the current position to (x, y) with a fresh 1-pixel
// pen of the style and colour, which is deleted again.
void PlotPoint(HDC dc, short x, short y, short lineFlag, short penStyle, COLORREF colour);
