/*
 * Derives the geometry of a scroll bar from the bar's rectangle and row counts, with no state kept
 * between calls. The bar's width serves as the side of both arrow boxes and of the thumb, so
 * painting and hit testing agree because they share the same track and thumb computation. A click
 * goes through ScrollPartAt to ScrolledBy, while a thumb drag goes through FirstForThumb; both
 * return a row for the caller to store in `first`.
 */
#include "platform/dialogs/scroll_bar.h"

#include <algorithm>

namespace plat::dialogs {

namespace {

PixelRect Track(const VerticalScroll& bar) {
    int side = bar.area.width();
    return {bar.area.left, bar.area.top + side, bar.area.right, bar.area.bottom - side};
}

bool Within(const PixelRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void PaintBox(ControlPainter& paint, PixelRect box) {
    paint.fill(box, kFace);
    paint.ring(box, kOutline);
    paint.bevel(Inflate(box, -1, -1), kHighlight, kShadow);
}

}  // namespace

PixelRect ScrollThumb(const VerticalScroll& bar) {
    PixelRect track = Track(bar);
    int side = bar.area.width();
    // With no room for a square thumb the result is empty, which hit testing reports as None on
    // the track and painting skips.
    if (track.height() < side) return {};
    int room = track.height() - side, last = bar.lastFirst();
    // With room 84 and last 10, row 5 puts the thumb 5 * 84 / 10 = 42 pixels down; last 0 would
    // divide by zero, so the thumb then stays at the top.
    int top = track.top + (last ? std::clamp(bar.first, 0, last) * room / last : 0);
    return {track.left, top, track.right, top + side};
}

ScrollPart ScrollPartAt(const VerticalScroll& bar, int x, int y) {
    if (!Within(bar.area, x, y)) return ScrollPart::None;
    PixelRect track = Track(bar), thumb = ScrollThumb(bar);
    if (y < track.top) return ScrollPart::LineUp;
    if (y >= track.bottom) return ScrollPart::LineDown;
    if (thumb.empty()) return ScrollPart::None;
    if (y < thumb.top) return ScrollPart::PageUp;
    if (y >= thumb.bottom) return ScrollPart::PageDown;
    return ScrollPart::Thumb;
}

int ScrolledBy(const VerticalScroll& bar, ScrollPart part) {
    // At least one row, so a page click still moves when `visible` is 0 or 1.
    int page = std::max(bar.visible - 1, 1), first = bar.first;
    switch (part) {
        case ScrollPart::LineUp: first -= 1; break;
        case ScrollPart::LineDown: first += 1; break;
        case ScrollPart::PageUp: first -= page; break;
        case ScrollPart::PageDown: first += page; break;
        default: break;
    }
    return std::clamp(first, 0, bar.lastFirst());
}

int FirstForThumb(const VerticalScroll& bar, int thumbTop) {
    PixelRect track = Track(bar);
    int room = track.height() - bar.area.width(), last = bar.lastFirst();
    if (room <= 0 || last == 0) return 0;
    int offset = std::clamp(thumbTop - track.top, 0, room);
    // Half of `room` is added to round to the nearest row, because ScrollThumb rounds down. With
    // room 84 and last 10, row 1 sits at offset 8, and (80 + 42) / 84 gives 1 again where plain
    // division would give 0.
    return (offset * last + room / 2) / room;
}

void PaintScroll(ControlPainter& paint, const VerticalScroll& bar) {
    int side = bar.area.width();
    paint.fill(bar.area, kFace);
    paint.ring(bar.area, kOutline);
    PixelRect up{bar.area.left, bar.area.top, bar.area.right, bar.area.top + side};
    PixelRect down{bar.area.left, bar.area.bottom - side, bar.area.right, bar.area.bottom};
    PaintBox(paint, up);
    paint.arrow(up, false, kText);
    PaintBox(paint, down);
    paint.arrow(down, true, kText);
    PixelRect thumb = ScrollThumb(bar);
    if (!thumb.empty()) PaintBox(paint, thumb);
}

}  // namespace plat::dialogs
