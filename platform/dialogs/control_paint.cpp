/*
 * Draws the parts of controls by two routes: the shapes all end in fill(), which writes the
 * surface's pixels, while text() uses DrawText on the context. The constructor looks up the draw
 * target once for all later shapes. The free functions measure and break text with the layout code
 * and need no context.
 */
#include "platform/dialogs/control_paint.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/text/text_layout.h"

namespace plat::dialogs {

ControlPainter::ControlPainter(HDC dc) : dc_(dc), target_(gdi::TargetOf(dc)) {}

// Without a target nothing is drawn. The rectangle first moves by the target's origin, because
// clip and bounds are in surface coordinates; only the part left is written and marked dirty.
void ControlPainter::fill(PixelRect r, std::uint32_t colour) {
    if (!target_) return;
    PixelRect on{r.left + target_->originX, r.top + target_->originY, r.right + target_->originX,
                 r.bottom + target_->originY};
    on = on.intersect(target_->clip).intersect(target_->surface->bounds());
    if (on.empty()) return;
    for (int y = on.top; y < on.bottom; ++y)
        std::fill(target_->surface->row(y) + on.left, target_->surface->row(y) + on.right, colour);
    target_->surface->markDirty(on);
}

void ControlPainter::pixel(int x, int y, std::uint32_t colour) { fill({x, y, x + 1, y + 1}, colour); }

void ControlPainter::ring(PixelRect r, std::uint32_t colour) { bevel(r, colour, colour); }

// The bottom and right strips run full length and the other two stop one pixel short, so the top
// right and bottom left corners take bottomRight. For {0, 0, 4, 3} the top strip covers x 0 to 2
// and the left one y 0 to 1.
void ControlPainter::bevel(PixelRect r, std::uint32_t topLeft, std::uint32_t bottomRight, int width) {
    for (int i = 0; i < width; ++i) {
        PixelRect e = Inflate(r, -i, -i);
        if (e.empty()) return;
        fill({e.left, e.bottom - 1, e.right, e.bottom}, bottomRight);
        fill({e.right - 1, e.top, e.right, e.bottom}, bottomRight);
        fill({e.left, e.top, e.right - 1, e.top + 1}, topLeft);
        fill({e.left, e.top, e.left + 1, e.bottom - 1}, topLeft);
    }
}

void ControlPainter::dottedRing(PixelRect r) {
    // With some width but no height the first loop would still draw, at r.top and r.bottom - 1.
    if (r.empty()) return;
    for (int x = r.left; x < r.right; x += 2) {
        pixel(x, r.top, kText);
        pixel(x, r.bottom - 1, kText);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        pixel(r.left, y, kText);
        pixel(r.right - 1, y, kText);
    }
}

void ControlPainter::arrow(PixelRect box, bool down, std::uint32_t colour) {
    constexpr int kRows = 4;
    int cx = box.left + box.width() / 2, top = box.top + (box.height() - kRows) / 2;
    for (int i = 0; i < kRows; ++i) {
        // Each row is 2 * half + 1 pixels wide: 7, 5, 3, 1 pointing down, the reverse pointing up.
        int half = down ? kRows - 1 - i : i;
        fill({cx - half - 1, top + i, cx + half, top + i + 1}, colour);
    }
}

void ControlPainter::pattern(int x, int y, const char* const rows[12], char mark, std::uint32_t colour) {
    for (int row = 0; row < 12; ++row)
        for (int col = 0; rows[row][col]; ++col)
            if (rows[row][col] == mark) pixel(x + col, y + row, colour);
}

void ControlPainter::text(std::string_view s, PixelRect r, UINT format, std::uint32_t colour) {
    if (s.empty()) return;
    // A COLORREF keeps red in its low byte, while the colours here have it in bits 16 to 23, so
    // the parts are taken out one by one. Colour and transparent mode stay set in the context
    // afterwards.
    SetTextColor(dc_, RGB(BYTE(colour >> 16), BYTE(colour >> 8), BYTE(colour)));
    SetBkMode(dc_, TRANSPARENT);
    RECT rect{short(r.left), short(r.top), short(r.right), short(r.bottom)};
    DrawText(dc_, s.data(), int(s.size()), &rect, format);
}

int TextWidth(std::string_view text, bool prefix) {
    text::LayoutRules rules;
    rules.prefix = prefix;
    auto lines = text::LayoutText(text, rules);
    return lines.empty() ? 0 : lines.front().width;
}

std::vector<std::string> WrappedLines(std::string_view text, int maxWidth, int* widest) {
    text::LayoutRules rules;
    rules.lineBreaks = true;
    rules.wrap = true;
    rules.maxWidth = maxWidth;
    std::vector<std::string> lines;
    *widest = 0;
    for (const text::TextLine& line : text::LayoutText(text, rules)) {
        std::string bytes;
        for (const text::PlacedChar& c : line.chars) {
            // Two-byte characters go out high byte first: 0x82A0 becomes 0x82, 0xA0.
            if (c.ch.bytes == 2) bytes += char(c.ch.code >> 8);
            bytes += char(c.ch.code & 0xFF);
        }
        lines.push_back(std::move(bytes));
        *widest = std::max(*widest, line.width);
    }
    return lines;
}

PixelRect Inflate(PixelRect r, int dx, int dy) { return {r.left - dx, r.top - dy, r.right + dx, r.bottom + dy}; }

}  // namespace plat::dialogs
