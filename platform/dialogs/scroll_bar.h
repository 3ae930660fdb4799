// A vertical scroll bar in the classic look, drawn inside a window and hit
// there: arrow boxes at both ends and a square thumb on the track between.
#pragma once

#include "platform/dialogs/control_paint.h"

namespace plat::dialogs {

struct VerticalScroll {
    PixelRect area;   // in the window's client area
    int total = 0;    // rows in all
    int visible = 0;  // rows shown at once
    int first = 0;    // the first row shown

    int lastFirst() const { return total > visible ? total - visible : 0; }
};

enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };

ScrollPart ScrollPartAt(const VerticalScroll& bar, int x, int y);
PixelRect ScrollThumb(const VerticalScroll& bar);
// The first row that a click on `part` shows (a page is the rows shown less one).
int ScrolledBy(const VerticalScroll& bar, ScrollPart part);
// The first row that puts the thumb's top at `thumbTop`.
int FirstForThumb(const VerticalScroll& bar, int thumbTop);
void PaintScroll(ControlPainter& paint, const VerticalScroll& bar);

}  // namespace plat::dialogs
