/*
 * Converts texts between CP932 and UTF-8 and compares the results: each pair of the table must
 * match in both directions, input with no counterpart must give nullopt, and a long text must come
 * back unchanged from a round trip.
 */
#include <gtest/gtest.h>

#include "platform/kernel/codepage.h"
#include "windows_dir_fixture.h"

using kernel_test::U8;
using plat::kernel::Cp932ToUtf8;
using plat::kernel::Utf8ToCp932;

TEST(Codepage, TextsConvertBothWays) {
    struct Case {
        std::string cp932, utf8;
    };
    const Case cases[] = {
        {"", ""},
        {"sorane.ini", "sorane.ini"},
        {"スクリーン設定", U8(u8"スクリーン設定")},    // narrow literals are CP932 here
        {"ﾋﾞｯﾄﾏｯﾌﾟﾃﾞｨﾚｸﾄﾘ", U8(u8"ﾋﾞｯﾄﾏｯﾌﾟﾃﾞｨﾚｸﾄﾘ")},  // one byte each in CP932
        {"\x83\x5C", U8(u8"ソ")},                      // trail byte 0x5C
        {"a\\b~", "a\\b~"},                            // 0x5C stays a backslash, 0x7E a tilde
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
    }
}

TEST(Codepage, WhatCannotBeExpressedIsRefused) {
    // A lead byte without a valid trail byte spoils the whole text: "abc\x82" must give nullopt,
    // not the "abc" before it.
    for (const char* bad : {"\x81", "abc\x82", "\x80", "\xFD\x40"}) EXPECT_EQ(Cp932ToUtf8(bad), std::nullopt);
    for (const std::string& bad : {U8(u8"😀.bmp"), U8(u8"한국어"), std::string("\xFF\xFE"), std::string("\xE3\x81")})
        EXPECT_EQ(Utf8ToCp932(bad), std::nullopt);
}

TEST(Codepage, LongTextsConvertWhole) {
    std::string cp932;
    for (int i = 0; i < 20000; ++i) cp932 += "ｶﾆ";  // each byte grows to three in UTF-8
    const auto utf8 = Cp932ToUtf8(cp932);
    ASSERT_TRUE(utf8);
    // 20000 rounds of two one-byte characters make 40000 bytes of CP932, hence 120000 bytes of
    // UTF-8.
    EXPECT_EQ(utf8->size(), cp932.size() * 3);
    EXPECT_EQ(Utf8ToCp932(*utf8), cp932);
}
