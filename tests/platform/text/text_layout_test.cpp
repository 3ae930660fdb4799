// Lines, wrapping and '&' marks, before any drawing.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text/text.h"
#include "platform/text/text_layout.h"

namespace {

using plat::text::LayoutRules;
using plat::text::LayoutText;
using plat::text::TextLine;

// Checks how LayoutText divides text into lines of placed characters and how MnemonicOf finds a
// control's key, with nothing drawn. Lines runs the layout and Bytes turns each line back into a
// string, so that tables can state the expected result as literals. Tests on tabs and '&' marks
// read the positions, widths and underline flags directly. The random test instead walks the
// source with CharAt beside the layout.
std::string Bytes(const TextLine& line) {
    std::string out;
    for (const auto& placed : line.chars) {
        // A double-byte code holds its lead byte in the high half: 0x82A0 goes out as 0x82, then
        // 0xA0.
        if (placed.ch.bytes == 2) out += char(placed.ch.code >> 8);
        out += char(placed.ch.code & 0xFF);
    }
    return out;
}

std::vector<std::string> Lines(const std::string& text, LayoutRules rules) {
    std::vector<std::string> out;
    for (const auto& line : LayoutText(text, rules)) out.push_back(Bytes(line));
    return out;
}

// The width is in pixels, 8 for a single-byte character and 16 for a double-byte one.
LayoutRules Wrapping(int width) {
    LayoutRules rules;
    rules.lineBreaks = true;
    rules.wrap = true;
    rules.maxWidth = width;
    return rules;
}

using L = std::vector<std::string>;

TEST(TextLayout, Wrapping) {
    // "ab cd" needs 40 pixels, so at 32 it breaks at the blank, which belongs to neither line. In
    // "あいう。" at 48 the う would still fit, but the 。 would then start the next line, so both move
    // down. A line feed at the end leaves an empty last line, while an empty text has no lines.
    struct Case {
        const char* text;
        int width;
        L lines;
    } cases[] = {
        {"ab cd", 32, {"ab", "cd"}},
        {"ab  cd", 24, {"ab", "cd"}},
        {"abcdef", 32, {"abcd", "ef"}},  // a word longer than the line is cut
        {"あいうえお", 40, {"あい", "うえ", "お"}},
        {"あいう。", 48, {"あい", "う。"}},  // 。 never starts a line
        {"Windowsアプリ", 64, {"Windows", "アプリ"}},
        {"ﾋﾞｯﾄﾏｯﾌﾟ", 32, {"ﾋﾞｯﾄ", "ﾏｯﾌﾟ"}},
        {"ﾋﾞｯﾄﾏｯﾌﾟ", 24, {"ﾋﾞｯ", "ﾄﾏｯ", "ﾌﾟ"}},
        {"した。.\n\n正しい", 56, {"した。.", "", "正しい"}},
        {"a\nb", 100, {"a", "b"}},
        {"a\r\nb\rc", 100, {"a", "b", "c"}},
        {"a\n", 100, {"a", ""}},
        {"", 100, {}},
        {"あ", 8, {"あ"}},  // wider than the line: it stands alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        EXPECT_EQ(Lines(c.text, Wrapping(c.width)), c.lines);
    }
}

TEST(TextLayout, WithoutWrappingOrLineBreaksEverythingStaysOnOneLine) {
    // With the default rules a line feed is placed like any other character.
    EXPECT_EQ(Lines("ab cd\nef", {}), L({"ab cd\nef"}));
    LayoutRules breaks;
    breaks.lineBreaks = true;
    EXPECT_EQ(Lines("ab cd ef gh", breaks), L({"ab cd ef gh"}));
}

TEST(TextLayout, TabsExpandToStopsOfEightCharacters) {
    LayoutRules rules;
    rules.expandTabs = true;
    auto lines = LayoutText("a\tb\t\tc", rules);
    ASSERT_EQ(lines.size(), 1u);
    std::vector<int> xs;
    for (const auto& placed : lines[0].chars) xs.push_back(placed.x);
    // Stops lie 64 pixels apart. The tab at 8 leads to 64, the two after "b" at 72 and 128 lead on
    // to 192, and the tabs stay in the line as characters.
    EXPECT_EQ(xs, std::vector<int>({0, 8, 64, 72, 128, 192}));
    EXPECT_EQ(lines[0].width, 200);
}

// Wrapping never cuts a double-byte character: walking the original text
// character by character meets every laid-out character in order, with only
// blanks left out, and every line fits unless it holds a single character.
TEST(TextLayout, RandomWrappingKeepsEveryCharacterWhole) {
    // The trail byte of ソ is 0x5C, a backslash when read alone, and the last piece is the
    // double-byte blank, which counts as a character and may not be dropped.
    const std::vector<std::string> pieces = {"a", " ", "あ", "。", "ｶ", "W", "ソ", "\x81\x40"};
    // The fixed seed gives the same 500 texts in each run.
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        std::string text;
        for (int n = int(random() % 30); n > 0; --n) text += pieces[random() % pieces.size()];
        const int width = 8 + int(random() % 100);
        SCOPED_TRACE("\"" + text + "\" in " + std::to_string(width));
        const auto lines = LayoutText(text, Wrapping(width));
        // Counts bytes in the source. It steps over a blank only where the layout shows something
        // else, so a blank that was kept is still compared.
        std::size_t pos = 0;
        for (const auto& line : lines) {
            EXPECT_TRUE(line.width <= width || line.chars.size() == 1) << line.width;
            for (const auto& placed : line.chars) {
                while (pos < text.size() && text[pos] == ' ' && placed.ch.code != ' ') ++pos;
                ASSERT_LT(pos, text.size());
                const auto original = plat::text::CharAt(text, pos);
                ASSERT_EQ(original.code, placed.ch.code);
                pos += std::size_t(original.bytes);
            }
        }
        while (pos < text.size() && text[pos] == ' ') ++pos;
        // Nothing but blanks may remain, or the layout has lost characters at the end.
        EXPECT_EQ(pos, text.size());
    }
}

TEST(TextLayout, AmpersandMarksTheNextCharacter) {
    LayoutRules rules;
    rules.prefix = true;
    // The index counts characters, not bytes: in "音を出す(S)" the S is number 5. In "&&&x" the first
    // two make a shown '&' and the third marks the x. A mark with nothing after it disappears.
    struct Case {
        const char* text;
        const char* shown;
        int underlined;  // index into the shown characters, -1 for none
    } cases[] = {
        {"&File", "File", 0}, {"音を出す(&S)", "音を出す(S)", 5},
        {"a&&b", "a&b", -1},  {"&&&x", "&x", 1},
        {"x&", "x", -1},      {"&あい", "あい", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto lines = LayoutText(c.text, rules);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(Bytes(lines[0]), c.shown);
        for (std::size_t i = 0; i < lines[0].chars.size(); ++i)
            EXPECT_EQ(lines[0].chars[i].underlined, int(i) == c.underlined) << i;
    }
    EXPECT_EQ(Lines("a&&b", {}), L({"a&&b"}));  // without the rule '&' is plain
}

TEST(TextLayout, MnemonicOfAControlText) {
    // Letters come back in upper case whichever way they were written, a double-byte character as
    // its whole code, and 0 stands for no mnemonic, also for a null text.
    struct Case {
        LPCSTR text;
        WORD mnemonic;
    } cases[] = {
        {"音を出す(&S)", 'S'},
        {"ﾋﾞｯﾄﾏｯﾌﾟﾃﾞｨﾚｸﾄﾘ(&d)", 'D'},
        {"&file", 'F'},
        {"a&&b", 0},
        {"&&&x", 'X'},
        {"x&", 0},
        {"&ア", 0x8341},
        {"ソ&1", '1'},  // ソ's trail byte is not taken for anything
        {"", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "null");
        EXPECT_EQ(plat::text::MnemonicOf(c.text), c.mnemonic);
    }
}

}  // namespace
