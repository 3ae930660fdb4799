/*
 * Draws a window's frame and caption straight onto its surface, from the outside in: the frame
 * rings, then the caption bar, then the system-menu box, and last the title in what is left of the
 * bar. All of it goes through a painter that holds the surface and clips to the window's visible
 * part. A window with neither frame nor caption, or without a surface, is left alone.
 */
#include "platform/user/nonclient_paint.h"

#include <algorithm>

#include "platform/gdi/draw_target.h"
#include "platform/gdi/gdi.h"
#include "platform/text/text.h"
#include "platform/user/metrics.h"
#include "platform/user/window_tree.h"

namespace plat::user {

namespace {

class FramePainter {
public:
    FramePainter(Surface& surface, PixelRect clip) : surface_(surface), clip_(clip) {}

    void fill(PixelRect r, std::uint32_t colour) {
        r = r.intersect(clip_);
        // Needed before the loop: an empty rectangle may have its left edge beyond its right one,
        // which would give std::fill a reversed range.
        if (r.empty()) return;
        for (int y = r.top; y < r.bottom; ++y) std::fill(surface_.row(y) + r.left, surface_.row(y) + r.right, colour);
        surface_.markDirty(r);
    }

    // The one-pixel ring just inside `r`.
    void ring(PixelRect r, std::uint32_t colour) {
        fill({r.left, r.top, r.right, r.top + 1}, colour);
        fill({r.left, r.bottom - 1, r.right, r.bottom}, colour);
        fill({r.left, r.top, r.left + 1, r.bottom}, colour);
        fill({r.right - 1, r.top, r.right, r.bottom}, colour);
    }

    // The classic system-menu box: a bar like a space bar, with a shadow.
    void systemMenuBox(PixelRect box) {
        fill(box, kFrameFace);
        fill({box.right - 1, box.top, box.right, box.bottom}, kFrameOutline);
        // The width less one leaves out the outline column on the right. In a box 19 wide starting
        // at 0, cx is 9 and the bar covers columns 3 to 15.
        int cx = box.left + (box.width() - 1) / 2, cy = box.top + box.height() / 2;
        PixelRect bar{cx - 6, cy - 2, cx + 7, cy + 2};
        fill({bar.left + 1, bar.top + 1, bar.right + 1, bar.bottom + 1}, kFrameShadow);
        fill(bar, kFrameOutline);
        fill({bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1}, 0xFFFFFF);
    }

    void title(const std::string& text, PixelRect area, std::uint32_t colour) {
        if (text.empty() || area.empty()) return;
        // The text rectangle below starts at 0,0 because the area's corner is passed here. It
        // keeps the area's full size, so a partly covered title stays centred where it was.
        HDC dc = gdi::CreateSurfaceDC(surface_, area.left, area.top, area.intersect(clip_));
        if (!dc) return;
        SetTextColor(dc, RGB(BYTE(colour >> 16), BYTE(colour >> 8), BYTE(colour)));
        SetBkMode(dc, TRANSPARENT);
        RECT r{0, 0, short(area.width()), short(area.height())};
        // DT_NOPREFIX keeps an ampersand in the title as a plain character instead of underlining
        // the next one.
        DrawText(dc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        DeleteDC(dc);
    }

private:
    Surface& surface_;
    PixelRect clip_;
};

}  // namespace

void PaintNonClient(Window& window) {
    int frame = FrameWidth(window.style, window.exStyle);
    bool caption = HasCaption(window.style);
    Surface* surface = SurfaceOf(window);
    if ((!frame && !caption) || !surface) return;
    PixelRect whole = WindowOnSurface(window);
    FramePainter paint(*surface, VisibleOnSurface(window, true));

    for (int i = 0; i < frame; ++i) {
        bool line = i == 0 || i == frame - 1;  // a dialog frame is doubled: line, face, line
        paint.ring({whole.left + i, whole.top + i, whole.right - i, whole.bottom - i},
                   line ? kFrameOutline : kFrameFace);
    }
    if (!caption) return;

    // One row of kCaptionHeight is held back for the dark line drawn under the bar, so bar and
    // line together end where NonClientInsets lets the client area begin.
    PixelRect bar{whole.left + frame, whole.top + frame, whole.right - frame, whole.top + frame + kCaptionHeight - 1};
    bool active = window.captionActive;
    paint.fill(bar, active ? kActiveCaption : kInactiveCaption);
    paint.fill({bar.left, bar.bottom, bar.right, bar.bottom + 1}, kFrameOutline);
    PixelRect titleArea = bar;
    if (window.style & WS_SYSMENU) {
        // A square as wide as the bar is high, cut off at the bar's right edge. In a window that
        // narrow the title area becomes empty and title() draws nothing.
        PixelRect box{bar.left, bar.top, std::min(bar.left + bar.height(), bar.right), bar.bottom};
        paint.systemMenuBox(box);
        titleArea.left = box.right;
    }
    paint.title(window.text, titleArea, active ? kActiveCaptionText : kInactiveCaptionText);
}

}  // namespace plat::user
