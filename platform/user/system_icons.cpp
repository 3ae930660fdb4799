/*
 * Draws the stock icons pixel by pixel, with no image data to load. DrawSystemIcon picks the
 * shapes by number and paints them in order on a fresh canvas, later ones over earlier ones, then
 * moves the finished image out. Pixels no shape touches stay transparent.
 */
#include "platform/user/system_icons.h"

#include <array>
#include <string_view>

#include "platform/user/metrics.h"

namespace plat::user {

namespace {

using Glyph = std::array<std::string_view, 11>;

// The marks inside the round icons, drawn twice their size.
constexpr Glyph kCross = {
    "##......##", "###....###", ".###..###.", "..######..", "...####...", "...####...",
    "..######..", ".###..###.", "###....###", "##......##", "",
};
constexpr Glyph kExclamation = {
    "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", "......", "......", "..##..", "..##..",
};
constexpr Glyph kQuestion = {
    ".####.", "##..##", "....##", "...##.", "..##..", "..##..", "..##..", "......", "......", "..##..", "..##..",
};
constexpr Glyph kInformation = {
    "..##..", "..##..", "......", "......", ".###..", "..##..", "..##..", "..##..", "..##..", "..##..", ".####.",
};

constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

// Owns the image while it is drawn. Every shape ends in set(), which does the bounds check and
// marks the pixel opaque.
class Canvas {
public:
    Canvas() {
        icon_.width = icon_.height = kIconSize;
        icon_.pixels.assign(std::size_t(kIconSize * kIconSize), 0);
        icon_.opaque.assign(icon_.pixels.size(), 0);
    }

    void set(int x, int y, std::uint32_t colour) {
        if (x < 0 || y < 0 || x >= kIconSize || y >= kIconSize) return;
        std::size_t at = std::size_t(y * kIconSize + x);
        icon_.pixels[at] = colour;
        icon_.opaque[at] = 1;
    }

    void fill(int left, int top, int right, int bottom, std::uint32_t colour) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) set(x, y, colour);
    }

    // A disc over the whole icon with a dark rim.
    void disc(std::uint32_t colour) {
        // The centre lies between the middle pixels. For a 32-pixel icon c and r are both 15.5:
        // pixel (1, 15) has d2 = 210.5, between 14 squared (196) and 15.5 squared (240.25), so it
        // belongs to the rim, while (2, 15) with 182.5 gets the colour.
        const double c = (kIconSize - 1) / 2.0, r = kIconSize / 2.0 - 0.5;
        for (int y = 0; y < kIconSize; ++y)
            for (int x = 0; x < kIconSize; ++x) {
                double d2 = (x - c) * (x - c) + (y - c) * (y - c);
                if (d2 <= r * r) set(x, y, d2 >= (r - 1.5) * (r - 1.5) ? kBlack : colour);
            }
    }

    void glyph(const Glyph& g, std::uint32_t colour) {
        int rows = 0, cols = 0;
        // Empty rows are not counted, and the drawing loop below reads rows from index 0 on, so
        // padding may stand only at the end, as in kCross.
        for (std::string_view row : g)
            if (!row.empty()) {
                ++rows;
                cols = std::max(cols, int(row.size()));
            }
        // Each mark is two pixels wide and high. In a 32-pixel icon kCross, 10 by 10, starts at
        // 6,6 and kQuestion, 6 by 11, at 10,5.
        int left = (kIconSize - 2 * cols) / 2, top = (kIconSize - 2 * rows) / 2;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < int(g[std::size_t(y)].size()); ++x)
                if (g[std::size_t(y)][std::size_t(x)] == '#')
                    fill(left + 2 * x, top + 2 * y, left + 2 * x + 2, top + 2 * y + 2, colour);
    }

    // Leaves the canvas without its image, so this must be the last call on it.
    IconImage take() { return std::move(icon_); }

private:
    IconImage icon_;
};

}  // namespace

std::optional<IconImage> DrawSystemIcon(WORD id) {
    Canvas canvas;
    switch (id) {
        case 32512:  // application: a small window
            // The black block shows through as the outline and, in row 10, as the line between
            // caption and client area. The coordinates are fixed and do not follow kIconSize.
            canvas.fill(2, 4, 30, 28, kBlack);
            canvas.fill(3, 5, 29, 10, kActiveCaption);
            canvas.fill(3, 11, 29, 27, kWhite);
            break;
        case 32513:  // hand: stop
            canvas.disc(0xFF0000);
            canvas.glyph(kCross, kWhite);
            break;
        case 32514:  // question
            canvas.disc(kWhite);
            canvas.glyph(kQuestion, 0x0000FF);
            break;
        case 32515:  // exclamation
            canvas.disc(0xFFFF00);
            canvas.glyph(kExclamation, kBlack);
            break;
        case 32516:  // asterisk: information
            canvas.disc(0x0000FF);
            canvas.glyph(kInformation, kWhite);
            break;
        default: return std::nullopt;
    }
    return canvas.take();
}

}  // namespace plat::user
