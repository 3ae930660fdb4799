// Drawing the classic controls: a grey face, bevelled edges, white fields,
// black text (grey when disabled) and the dotted focus rectangle. The painter
// draws in a context's coordinates and stays inside what the context may touch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/draw_target.h"
#include "platform/text/font.h"
#include "platform/text/text.h"
#include "platform/user/metrics.h"

namespace plat::dialogs {

inline constexpr std::uint32_t kFace = user::kFrameFace;
inline constexpr std::uint32_t kShadow = user::kFrameShadow;
inline constexpr std::uint32_t kHighlight = 0xFFFFFF;
inline constexpr std::uint32_t kOutline = user::kFrameOutline;
inline constexpr std::uint32_t kField = 0xFFFFFF;
inline constexpr std::uint32_t kText = 0x000000;
inline constexpr std::uint32_t kGrayText = 0x808080;
inline constexpr std::uint32_t kSelection = user::kActiveCaption;
inline constexpr std::uint32_t kSelectionText = 0xFFFFFF;

class ControlPainter {
public:
    explicit ControlPainter(HDC dc);

    void fill(PixelRect r, std::uint32_t colour);
    void pixel(int x, int y, std::uint32_t colour);
    // The one-pixel outline just inside `r`.
    void ring(PixelRect r, std::uint32_t colour);
    // Top and left edges in one colour, bottom and right in the other, `width` pixels deep.
    void bevel(PixelRect r, std::uint32_t topLeft, std::uint32_t bottomRight, int width = 1);
    // The focus rectangle: every other pixel of the outline.
    void dottedRing(PixelRect r);
    // A solid triangle pointing up or down, centred in `box`.
    void arrow(PixelRect box, bool down, std::uint32_t colour);
    // A 12 x 12 pattern ('#' set, anything else left) with its top left at (x, y).
    void pattern(int x, int y, const char* const rows[12], char mark, std::uint32_t colour);
    // DrawText in the colour given over whatever is there.
    void text(std::string_view s, PixelRect r, UINT format, std::uint32_t colour);

private:
    HDC dc_;
    std::optional<gdi::DrawTarget> target_;
};

// The width of one line of text in the system font; with `prefix` the
// '&' marks take no room.
int TextWidth(std::string_view text, bool prefix);
// The lines of a text broken at its line breaks and wrapped at `maxWidth`;
// `widest` gets the widest line's width.
std::vector<std::string> WrappedLines(std::string_view text, int maxWidth, int* widest);
PixelRect Inflate(PixelRect r, int dx, int dy);

}  // namespace plat::dialogs
