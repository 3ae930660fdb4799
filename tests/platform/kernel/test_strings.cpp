#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/kernel/kernel.h"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

// "\x83\x41" and "\x83\x61" are two different double-byte characters whose
// trail bytes look like 'A' and 'a'.
constexpr const char* kTrailA = "\x83\x41";
constexpr const char* kTrailSmallA = "\x83\x61";

}  // namespace

TEST(Strings, CompareIgnoringCaseFoldsOnlyAsciiLetters) {
    struct Case {
        const char *a, *b;
        int sign;
    };
    const Case cases[] = {
        {"ScreenSaver.Bomb", "SCREENSAVER.bomb", 0},
        {"abc", "abd", -1},
        {"abc", "ab", 1},
        {"", "", 0},
        {nullptr, "", 0},
        {"a", nullptr, 1},
        {"_", "a", -1},         // folded to lower case, as strcmp would order them
        {"Z", "[", 1},          // z > [
        {"a\x81", "A\x81", 0},  // a lone lead byte at the end
        {"カニとり合戦", "カニとり合戦", 0},
        {kTrailA, kTrailSmallA, -1},  // trail bytes are never folded
        {"xｶ", "Xｶ", 0},              // half-width katakana are single bytes
        {"\xE0", "a", 1},             // bytes compare unsigned
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(lstrcmpi(c.a, c.b)), c.sign) << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
        EXPECT_EQ(Sign(lstrcmpi(c.b, c.a)), -c.sign);
    }
}

TEST(Strings, CompareLengthCopyConcatenate) {
    EXPECT_EQ(lstrcmp("abc", "abc"), 0);
    EXPECT_EQ(Sign(lstrcmp("abc", "ABC")), 1);
    EXPECT_EQ(Sign(lstrcmp("a", "\x81\x40")), -1);
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrlen("日本"), 4);
    char buffer[32] = "xxxxxxxx";
    EXPECT_EQ(lstrcpy(buffer, "ソラネ"), buffer);
    EXPECT_STREQ(buffer, "ソラネ");
    EXPECT_EQ(lstrcat(buffer, ".ini"), buffer);
    EXPECT_STREQ(buffer, "ソラネ.ini");
    EXPECT_STREQ(lstrcpy(buffer, nullptr), "");
    EXPECT_EQ(lstrcpy(nullptr, "a"), nullptr);
}

TEST(Strings, AnsiUpperLeavesDoubleByteCharactersAlone) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"password1", "PASSWORD1"},
        {std::string("a") + kTrailSmallA + "b", std::string("A") + kTrailSmallA + "B"},
        {"ソa", "ソA"},
        {"aｶz", "AｶZ"},
        {"z\x83", "Z\x83"},  // a lead byte without its trail
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        EXPECT_EQ(AnsiUpper(s.data()), s.data());
        EXPECT_EQ(s, c.out) << c.in;
    }
    EXPECT_EQ(AnsiUpper(nullptr), nullptr);
}

TEST(Strings, LeadBytesOfCodePage932) {
    for (int b = 0; b < 256; ++b) {
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(IsDBCSLeadByte(BYTE(b)) != 0, lead) << b;
    }
}

TEST(Strings, AnsiNextAndPrevStepByCharacter) {
    const char* s = "aソ\x81\x40ｶ\x83";               // a, ソ (2), 全角空白 (2), ｶ (1), a lone lead byte
    const std::size_t starts[] = {0, 1, 3, 5, 6, 7};  // 7 is the terminating zero
    for (std::size_t i = 0; i + 1 < std::size(starts); ++i) {
        EXPECT_EQ(AnsiNext(s + starts[i]), s + starts[i + 1]) << i;
        EXPECT_EQ(AnsiPrev(s, s + starts[i + 1]), s + starts[i]) << i;
    }
    EXPECT_EQ(AnsiNext(s + 7), s + 7);  // stays on the zero
    EXPECT_EQ(AnsiPrev(s, s), s);
    // A 0x5C trail byte is not a backslash: the last character of "\pics\ソ" is ソ.
    const char* dir = "\\pics\\ソ";
    EXPECT_EQ(AnsiPrev(dir, dir + lstrlen(dir)), dir + 6);
}

TEST(Strings, WsprintfFormatsTheConversionsTheSystemUses) {
    char b[64];
    struct Case {
        std::string expected;
        std::function<int()> format;
    };
    const Case cases[] = {
        {"1", [&] { return wsprintf(b, "%u", 1u); }},
        {"-42 42 4294967295", [&] { return wsprintf(b, "%d %i %u", -42, 42, 0xFFFFFFFFu); }},
        {"-2147483648", [&] { return wsprintf(b, "%ld", LONG(-2147483647 - 1)); }},
        {"4000000000", [&] { return wsprintf(b, "%lu", DWORD(4000000000u)); }},
        {"ff FF 0", [&] { return wsprintf(b, "%x %X %x", 255u, 255u, 0u); }},
        {"007|  7|7  |-07", [&] { return wsprintf(b, "%03u|%3d|%-3d|%03d", 7u, 7, 7, -7); }},
        {"\\windows\\*.bmp", [&] { return wsprintf(b, "%s*.bmp", "\\windows\\"); }},
        {"ab|  ab|ab  |abc", [&] { return wsprintf(b, "%.2s|%4.2s|%-4s|%s", "abcd", "abcd", "ab", "abc"); }},
        {"x%y", [&] { return wsprintf(b, "%c%%%c", 'x', 'y'); }},
        {"(null)", [&] { return wsprintf(b, "%s", static_cast<const char*>(nullptr)); }},
        {"%q %", [&] { return wsprintf(b, "%q %"); }},  // not conversions: kept
        {"ソには\n", [&] { return wsprintf(b, "%sには\n", "ソ"); }},
    };
    for (const Case& c : cases) {
        std::fill(std::begin(b), std::end(b), '#');
        EXPECT_EQ(c.format(), int(c.expected.size())) << c.expected;
        EXPECT_EQ(std::string(b), c.expected);
    }
}

TEST(Strings, WsprintfWritesAtMost1024Bytes) {
    const std::string longText(3000, 'x');
    std::string buffer(4000, '#');
    EXPECT_EQ(wsprintf(buffer.data(), "%s%s", longText.c_str(), longText.c_str()), 1023);
    EXPECT_EQ(buffer[1023], '\0');
    EXPECT_EQ(buffer[1024], '#');
    EXPECT_EQ(wsprintf(buffer.data(), "%999999999d", 1), 1023);  // a huge width is capped too
    EXPECT_EQ(wsprintf(nullptr, "%d", 1), 0);
}
