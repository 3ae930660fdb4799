// TextOut, DrawText and GetTextExtent: the laid-out text painted onto the
// context's surface, clipped to what the context may touch.
#include <cstdint>
#include <cstring>

#include "platform/gdi/draw_target.h"
#include "platform/gdi/gdi.h"
#include "platform/text/text.h"
#include "platform/text/text_layout.h"

namespace {

using plat::PixelRect;
using plat::text::kLineHeight;

constexpr int kUnderlineRow = kLineHeight - 1;

// A null text counts as empty whatever the length, and any negative length means up to the zero
// byte.
std::string_view View(LPCSTR text, int length) {
    if (!text) return {};
    return {text, length < 0 ? std::strlen(text) : std::size_t(length)};
}

// Paints laid-out lines in the context's colours, which are resolved to pixel values once, at
// construction. It keeps a reference to the surface, so the surface must outlive it. Every write
// stays inside clip_, either because the area was intersected with it beforehand or through the
// test in plot.
class Painter {
public:
    Painter(HDC dc, const plat::gdi::DrawTarget& target, PixelRect clip) : surface_(*target.surface) {
        // With the surface's bounds taken in, a clip larger than the surface cannot lead to a
        // write outside its rows.
        clip_ = clip.intersect(surface_.bounds());
        const auto attributes = plat::gdi::TextAttributesOf(dc);
        text_ = plat::gdi::ResolvePixel(dc, attributes.textColour);
        back_ = plat::gdi::ResolvePixel(dc, attributes.backColour);
        opaque_ = attributes.backMode == OPAQUE;
    }

    // The line with its left edge at x and its top at y, in surface pixels.
    void line(int x, int y, const plat::text::TextLine& line) {
        const PixelRect cell = PixelRect{x, y, x + line.width, y + kLineHeight}.intersect(clip_);
        if (cell.empty()) return;
        // The background goes first, or it would cover the characters.
        if (opaque_) fill(cell, back_);
        // Positions count from the line's own x, not from the clipped cell: a line cut off on the
        // left keeps its characters in place and merely loses the hidden columns in plot.
        for (const auto& placed : line.chars) character(x + placed.x, y, placed);
        surface_.markDirty(cell);
    }

private:
    void plot(int x, int y, std::uint32_t colour) {
        if (x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom) surface_.row(y)[x] = colour;
    }

    // Writes without a test of its own, so `r` must already lie inside clip_, as the cell in line
    // does.
    void fill(const PixelRect& r, std::uint32_t colour) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) surface_.row(y)[x] = colour;
    }

    void character(int x, int y, const plat::text::PlacedChar& placed) {
        // Done before the test for a blank, so that an underlined blank still shows its line.
        if (placed.underlined)
            for (int i = 0; i < placed.width; ++i) plot(x + i, y + kUnderlineRow, text_);
        if (placed.blank) return;
        if (auto glyph = plat::text::GlyphOf(placed.ch)) {
            for (int row = 0; row < kLineHeight; ++row)
                for (int col = 0; col < glyph->width; ++col)
                    if (glyph->pixel(col, row)) plot(x + col, y + row, text_);
            return;
        }
        // No glyph: a hollow box inside the cell.
        const int right = x + placed.width - 2, top = y + 2, bottom = y + 13;
        for (int i = x + 1; i <= right; ++i) {
            plot(i, top, text_);
            plot(i, bottom, text_);
        }
        for (int j = top; j <= bottom; ++j) {
            plot(x + 1, j, text_);
            plot(right, j, text_);
        }
    }

    plat::Surface& surface_;
    PixelRect clip_;
    std::uint32_t text_ = 0, back_ = 0;
    bool opaque_ = true;
};

int Widest(const std::vector<plat::text::TextLine>& lines) {
    int widest = 0;
    for (const auto& line : lines) widest = std::max(widest, line.width);
    return widest;
}

}  // namespace

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length) {
    const auto target = plat::gdi::TargetOf(dc);
    if (!target) return FALSE;
    const auto lines = plat::text::LayoutText(View(text, length), {});
    // Only the first line of the layout is drawn. An empty layout draws nothing and still counts
    // as success.
    if (!lines.empty()) Painter(dc, *target, target->clip).line(target->originX + x, target->originY + y, lines[0]);
    return TRUE;
}

int DrawText(HDC dc, LPCSTR text, int length, RECT* rect, UINT format) {
    if (!rect) return 0;
    const bool singleLine = format & DT_SINGLELINE;
    plat::text::LayoutRules rules;
    rules.prefix = !(format & DT_NOPREFIX);
    rules.lineBreaks = !singleLine;
    // DT_SINGLELINE overrides DT_WORDBREAK, so a single line is never wrapped to the rectangle.
    rules.wrap = (format & DT_WORDBREAK) && !singleLine;
    rules.expandTabs = format & DT_EXPANDTABS;
    rules.maxWidth = rect->right - rect->left;
    const auto lines = plat::text::LayoutText(View(text, length), rules);
    const int height = int(lines.size()) * kLineHeight;
    // Measuring ends before the drawing target is asked for. The left and top edges stay, and only
    // right and bottom move to fit the text.
    if (format & DT_CALCRECT) {
        rect->right = short(rect->left + Widest(lines));
        rect->bottom = short(rect->top + height);
        return height;
    }
    const auto target = plat::gdi::TargetOf(dc);
    if (!target) return 0;
    const int ox = target->originX, oy = target->originY;
    PixelRect clip = target->clip;
    // The rectangle is in the context's coordinates and the clip in surface pixels, so the origin
    // is added to each edge before the two are intersected.
    if (!(format & DT_NOCLIP))
        clip = clip.intersect({ox + rect->left, oy + rect->top, ox + rect->right, oy + rect->bottom});
    int top = rect->top;
    // From top 10 to bottom 50 a centred line starts at 10 + (40 - 16) / 2 = 22. With DT_BOTTOM it
    // starts at 34, and that flag wins when both are given.
    if (singleLine && (format & DT_VCENTER)) top = rect->top + (rect->bottom - rect->top - kLineHeight) / 2;
    if (singleLine && (format & DT_BOTTOM)) top = rect->bottom - kLineHeight;
    Painter painter(dc, *target, clip);
    for (const auto& line : lines) {
        int left = rect->left;
        // Each line is placed by its own width: 40 pixels centred between 0 and 100 start at 30.
        // DT_CENTER wins over DT_RIGHT.
        if (format & DT_CENTER)
            left = rect->left + (rect->right - rect->left - line.width) / 2;
        else if (format & DT_RIGHT)
            left = rect->right - line.width;
        painter.line(ox + left, oy + top, line);
        top += kLineHeight;
    }
    return height;
}

DWORD GetTextExtent(HDC /*dc*/, LPCSTR text, int length) {
    const auto lines = plat::text::LayoutText(View(text, length), {});
    return MAKELONG(WORD(lines.empty() ? 0 : lines[0].width), WORD(kLineHeight));
}
