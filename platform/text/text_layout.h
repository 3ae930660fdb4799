// Where each character of a text goes: lines, positions and the mnemonic's
// underline, before anything is drawn.
#pragma once

#include <string_view>
#include <vector>

#include "platform/text/font.h"

namespace plat::text {

struct LayoutRules {
    bool prefix = false;      // '&' marks the next character; "&&" is '&'
    bool lineBreaks = false;  // '\n', '\r' and "\r\n" end a line
    bool wrap = false;        // lines longer than maxWidth are broken
    bool expandTabs = false;  // tab stops every 8 half-width characters
    int maxWidth = 0;
};

struct PlacedChar {
    Char ch;
    int x = 0;      // from the line's left edge
    int width = 0;  // a tab's is up to its stop
    bool underlined = false;
    bool blank = false;  // a space or an expanded tab: nothing to draw
};

struct TextLine {
    std::vector<PlacedChar> chars;
    int width = 0;
};

// An empty text has no lines.
std::vector<TextLine> LayoutText(std::string_view text, const LayoutRules& rules);

}  // namespace plat::text
