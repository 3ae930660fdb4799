// The extracted glyphs against the hex file they come from.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "platform/text/font.h"

namespace {

using plat::text::Char;
using plat::text::GlyphOf;

// The rows of a few code points, read straight from the hex file.
std::string HexRows(char32_t codePoint) {
    std::ifstream in(UNIFONT_HEX);
    char key[16];
    std::snprintf(key, sizeof key, "%04X:", unsigned(codePoint));
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return line.substr(std::strlen(key));
    return "";
}

// The glyph as the hex file writes it: two hex digits per 8 pixels.
std::string GlyphHex(const plat::text::Glyph& g) {
    std::string out;
    for (int i = 0; i < 16 * g.width / 8; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", g.rows[i]);
        out += hex;
    }
    return out;
}

TEST(SystemFont, GlyphsAreUnifontsForTheCp932Character) {
    struct Case {
        Char ch;
        char32_t codePoint;
    } cases[] = {
        {{'A', 1}, U'A'},         {{0x5C, 1}, U'\\'},      // a backslash in this layer, not a yen sign
        {{0x7E, 1}, U'~'},        {{0xB6, 1}, U'\uFF76'},  // ｶ
        {{0xDF, 1}, U'\uFF9F'},                            // ﾟ
        {{0x93FA, 2}, U'\u65E5'},                          // 日
        {{0x8160, 2}, U'\uFF5E'},                          // ～
        {{0x82A0, 2}, U'\u3042'},                          // あ
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ch.code);
        auto glyph = GlyphOf(c.ch);
        ASSERT_TRUE(glyph);
        EXPECT_EQ(glyph->width, c.ch.width());
        EXPECT_EQ(GlyphHex(*glyph), HexRows(c.codePoint));
    }
}

TEST(SystemFont, NarrowGlyphOfADoubleByteCharacterIsCentred) {
    auto alpha = GlyphOf({0x839F, 2});  // Greek capital alpha, 8 pixels wide in Unifont
    ASSERT_TRUE(alpha);
    ASSERT_EQ(alpha->width, 16);
    const std::string narrow = HexRows(U'\u0391');
    ASSERT_EQ(narrow.size(), 32u);
    for (int row = 0; row < 16; ++row) {
        const int bits = std::stoi(narrow.substr(std::size_t(row) * 2, 2), nullptr, 16);
        for (int x = 0; x < 16; ++x) {
            const bool expected = x >= 4 && x < 12 && (bits & (0x80 >> (x - 4)));
            EXPECT_EQ(alpha->pixel(x, row), expected) << "row " << row << " x " << x;
        }
    }
}

TEST(SystemFont, SingleByteRepertoire) {
    for (int b = 0; b < 256; ++b) {
        const bool printable = (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF);
        EXPECT_EQ(GlyphOf({WORD(b), 1}).has_value(), printable) << "byte " << b;
    }
}

TEST(SystemFont, KanaRowsAreComplete) {
    for (WORD code = 0x829F; code <= 0x82F1; ++code)  // hiragana
        EXPECT_TRUE(GlyphOf({code, 2})) << std::hex << code;
    for (WORD code = 0x8340; code <= 0x8396; ++code) {  // katakana
        if (code == 0x837F) continue;                   // not a trail byte
        EXPECT_TRUE(GlyphOf({code, 2})) << std::hex << code;
    }
}

TEST(SystemFont, UnassignedCodesHaveNoGlyph) {
    for (WORD code : {WORD(0x8540), WORD(0x81AD), WORD(0x82F2), WORD(0xEFFC), WORD(0x8100)})
        EXPECT_FALSE(GlyphOf({code, 2})) << std::hex << code;
}

TEST(SystemFont, CharAtReadsLeadAndTrail) {
    const std::string_view text(
        "a\x83\x5C"
        "b\x83",
        5);
    EXPECT_EQ(plat::text::CharAt(text, 0).code, 'a');
    EXPECT_EQ(plat::text::CharAt(text, 1).code, 0x835C);
    EXPECT_EQ(plat::text::CharAt(text, 1).bytes, 2);
    EXPECT_EQ(plat::text::CharAt(text, 4).bytes, 1);  // a lead byte at the end stands alone
}

}  // namespace
