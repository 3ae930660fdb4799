/*
 * Checks that the fixture's loading of the module leaves the exact text in each listed string
 * buffer, and that a written setting lands in the profile file in the Windows directory.
 */
#include "module/resource_strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "module/module.h"
#include "tests/host/saver_fixture.h"

namespace {

using ResourceStringsTest = SaverTest;

TEST_F(ResourceStringsTest, FillsEveryBufferWithItsText)
{
    const struct {
        const char* buffer;
        // Taken in the table, where the buffers are still arrays; the pointer beside it no longer
        // knows the size.
        std::size_t size;
        const char* text;
    } strings[] = {
        {protectKey, sizeof protectKey, "PWProtected"},
        {profileFile, sizeof profileFile, "sorane.ini"},
        {passwordSection, sizeof passwordSection, "スクリーン セーバー"},
        {passwordKey, sizeof passwordKey, "パスワード"},
        {passwordMismatchText, sizeof passwordMismatchText,
         "新しいパスワードと再入力した新しいパスワードが一致していません。\n\n入力し直してください。"},
        {changePasswordCaption, sizeof changePasswordCaption, "パスワード変更"},
        {wrongOldPasswordText, sizeof wrongOldPasswordText,
         "古いパスワードが正しくありませんでした。.\n\n正しいパスワードを入力してください。"},
        {helpMemoryText, sizeof helpMemoryText,
         "ヘルプを起動するのに必要なメモリが足りません。."
         "\n\nいくつかのWindowsアプリケーションを終了して、やり直してください。"},
        {helpFile, sizeof helpFile, "control.hlp"},
        {settingsSection, sizeof settingsSection, "ScreenSaver.Bomb"},
    };
    for (const auto& s : strings) {
        EXPECT_STREQ(s.buffer, s.text);
        // Strictly less, to leave room for the closing zero: "sorane.ini" has 10 characters and
        // needs a buffer of at least 11.
        EXPECT_LT(std::strlen(s.text), s.size) << s.text << " must fit its buffer uncut";
    }
}

TEST_F(ResourceStringsTest, TheProfileIsSoraneIniInTheWindowsDirectory)
{
    WriteSetting("サウンド", "0");
    EXPECT_TRUE(std::filesystem::exists(windowsDirectory() / "sorane.ini"));
}

}  // namespace
