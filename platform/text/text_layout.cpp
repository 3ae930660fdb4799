/*
 * Turns a text into lines of placed characters in two passes. The first decodes the bytes into
 * items, resolving '&' marks and line breaks as the rules ask. The second feeds the items one by
 * one to a builder that keeps one open line, gives each character its x and width, and moves the
 * line to the result at a break or when the wrap width is passed. The mnemonic lookup uses the
 * first pass alone and measures nothing.
 */
#include "platform/text/text_layout.h"

#include <algorithm>

#include "platform/text/text.h"

namespace plat::text {

namespace {

constexpr int kTabStop = 8 * kHalfWidth;

// One character that has no place yet. With lineBreak set, ch is just the byte that caused the
// break and is not placed.
struct Item {
    Char ch;
    bool underlined = false;
    bool lineBreak = false;
};

// The characters with the '&' marks and line breaks taken out.
std::vector<Item> Items(std::string_view text, const LayoutRules& rules) {
    std::vector<Item> items;
    bool underlineNext = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const Char c = CharAt(text, pos);
        // Stepping by the whole character keeps the second byte of a double-byte one from being
        // read as a mark or a break.
        pos += std::size_t(c.bytes);
        if (rules.prefix && c.code == '&') {
            if (pos < text.size() && text[pos] == '&') {
                ++pos;
                // "&&&Save" gives a plain '&' from the first pair, then an underlined 'S' from the
                // third mark.
                items.push_back({c, underlineNext});
                underlineNext = false;
            } else {
                underlineNext = true;  // a '&' at the very end marks nothing
            }
            continue;
        }
        if (rules.lineBreaks && (c.code == '\r' || c.code == '\n')) {
            // "\r\n" is one break, while "\n\r" makes two.
            if (c.code == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
            items.push_back({c, false, true});
            underlineNext = false;
            continue;
        }
        items.push_back({c, underlineNext});
        underlineNext = false;
    }
    return items;
}

// Japanese text has no spaces between words: a line may break before or
// after any double-byte or half-width katakana character.
bool IsJapanese(Char c) { return c.bytes == 2 || (c.code >= 0xA1 && c.code <= 0xDF); }

// Closing marks and punctuation never start a line.
bool MayStartLine(Char c) {
    static constexpr WORD kNever[] = {
        0x8141, 0x8142, 0x8143, 0x8144, 0x8145, 0x8146, 0x8147, 0x8148, 0x8149,
        0x814A, 0x814B, 0x815B, 0x816A, 0x816E, 0x8170, 0x8176, 0x8178, 0x817A,  // 、。，．・：；？！゛゜ー）］｝」』】
        0xA1,   0xA3,   0xA4,   0xDE,   0xDF,                                    // ｡｣､ﾞﾟ
        '.',    ',',    ':',    ';',    '!',    '?',    ')',    ']',    '}',
    };
    return std::find(std::begin(kNever), std::end(kNever), c.code) == std::end(kNever);
}

bool IsBlankCode(WORD code) { return code == ' ' || code == '\t'; }

// Keeps the open line in line_ and the closed ones in lines_. finish() moves the result out, so it
// is the last call on a builder.
class LineBuilder {
public:
    explicit LineBuilder(const LayoutRules& rules) : rules_(rules) {}

    void add(const Item& item) {
        if (item.lineBreak) {
            endLine();
            return;
        }
        // Repeats because what a break carries over may still be too wide with the new character.
        // Each break leaves fewer characters on the line, and an empty line takes a character of
        // any width, so the loop ends even when maxWidth is smaller than one character.
        while (rules_.wrap && !line_.chars.empty() && line_.width + widthAt(item.ch, line_.width) > rules_.maxWidth) {
            if (blank(item.ch)) {  // a blank at the end of a line goes with the break
                trimTrailingBlanks();
                endLine();
                return;
            }
            breakLine(item.ch);
        }
        append(line_, item.ch, item.underlined);
    }

    std::vector<TextLine> finish() {
        // The open line is closed even when empty, so "a" followed by a line break gives two
        // lines.
        endLine();
        return std::move(lines_);
    }

private:
    // A tab that is not expanded counts as an ordinary character here and stays at the end of a
    // line.
    bool blank(Char c) const { return c.code == ' ' || (c.code == '\t' && rules_.expandTabs); }

    int widthAt(Char c, int x) const {
        // At x = 3 * kHalfWidth a tab is 5 * kHalfWidth wide; right on a stop it takes a whole
        // kTabStop, not 0.
        return c.code == '\t' && rules_.expandTabs ? kTabStop - x % kTabStop : c.width();
    }

    void append(TextLine& line, Char c, bool underlined) const {
        const int width = widthAt(c, line.width);
        line.chars.push_back({c, line.width, width, underlined, blank(c)});
        line.width += width;
    }

    void trimTrailingBlanks() {
        while (!line_.chars.empty() && line_.chars.back().blank) line_.chars.pop_back();
        line_.width = line_.chars.empty() ? 0 : line_.chars.back().x + line_.chars.back().width;
    }

    void endLine() {
        lines_.push_back(std::move(line_));
        // Moving the line out leaves its width behind, so the whole record is reset.
        line_ = {};
    }

    bool mayBreakBetween(const PlacedChar& before, Char after) const {
        // The order matters: a break after a blank is allowed even before a closing mark, while a
        // break before a blank is not, which keeps blanks with the line they end. Between two
        // Latin letters there is none.
        if (before.blank) return true;
        if (IsBlankCode(after.code) || !MayStartLine(after)) return false;
        return IsJapanese(before.ch) || IsJapanese(after);
    }

    // Ends the line at its last break opportunity before `next`, or right
    // before `next` when a word fills the whole line, and carries the rest over.
    void breakLine(Char next) {
        const auto& chars = line_.chars;
        std::size_t at = chars.size();
        for (std::size_t k = chars.size(); k > 0; --k) {
            if (mayBreakBetween(chars[k - 1], k == chars.size() ? next : chars[k].ch)) {
                at = k;
                break;
            }
        }
        TextLine rest;
        // The rest is placed anew from x = 0, since a tab's width depends on where it stands. This
        // must come before the resize, as `chars` refers to the vector being cut.
        for (std::size_t i = at; i < chars.size(); ++i) append(rest, chars[i].ch, chars[i].underlined);
        line_.chars.resize(at);
        trimTrailingBlanks();
        endLine();
        line_ = std::move(rest);
    }

    // Held by reference: the rules must outlive the builder.
    const LayoutRules& rules_;
    std::vector<TextLine> lines_;
    TextLine line_;
};

}  // namespace

std::vector<TextLine> LayoutText(std::string_view text, const LayoutRules& rules) {
    if (text.empty()) return {};
    LineBuilder builder(rules);
    for (const Item& item : Items(text, rules)) builder.add(item);
    return builder.finish();
}

WORD MnemonicOf(LPCSTR text) {
    if (!text) return 0;
    LayoutRules rules;
    rules.prefix = true;
    // The first marked character decides: "S&ave" gives 'A', and "A && B" gives 0 because a
    // doubled '&' marks nothing.
    for (const Item& item : Items(text, rules)) {
        if (!item.underlined) continue;
        const WORD code = item.ch.code;
        return code >= 'a' && code <= 'z' ? WORD(code - 'a' + 'A') : code;
    }
    return 0;
}

}  // namespace plat::text
