// The module's own texts: the string table as the system expects it, and a
// glyph for every character that the strings and dialogs show.
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/dialog_template.h"
#include "platform/kernel/kernel.h"
#include "platform/text/font.h"
#include "sorane_resources.h"

namespace {

// Loads the program's module image for each test and reads its texts the way the running program
// would. One test compares the string table and the module's names with the expected wording, the
// other walks the dialog resources. Both pass their texts through a helper that looks up each
// character in the system font, so a text with a character that could not be drawn fails here.
class ModuleTexts : public ::testing::Test {
protected:
    void SetUp() override { instance = plat::LoadModuleImage(kSoraneModule); }
    void TearDown() override { plat::FreeModuleImage(instance); }

    std::string String(UINT id) const {
        char buffer[256];
        // LoadString returns the length without the closing NUL, so a missing string comes out
        // empty and fails its comparison.
        return std::string(buffer, std::size_t(LoadString(instance, id, buffer, sizeof buffer)));
    }

    HINSTANCE instance;
};

// Characters without a glyph in a CP932 text, as their codes.
std::string Missing(const std::string& text) {
    std::string missing;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto ch = plat::text::CharAt(text, pos);
        // Steps by one or two bytes, as a trail byte taken for a character of its own would give
        // false results.
        pos += std::size_t(ch.bytes);
        // A line break is never drawn, so it needs no glyph.
        if (ch.code != '\n' && !plat::text::GlyphOf(ch)) missing.append(" ").append(std::to_string(ch.code));
    }
    return missing;
}

TEST_F(ModuleTexts, StringTable) {
    const std::pair<UINT, const char*> expected[] = {
        {1000, "PWProtected"},
        {1001, "sorane.ini"},
        {1002, "スクリーン セーバー"},
        {1003, "パスワード"},
        {1004, "新しいパスワードと再入力した新しいパスワードが一致していません。\n\n入力し直してください。"},
        {1005, "パスワード変更"},
        {1006, "古いパスワードが正しくありませんでした。.\n\n正しいパスワードを入力してください。"},
        {1007, "ScreenSaver.Bomb"},
        {1008,
         "ヘルプを起動するのに必要なメモリが足りません。."
         "\n\nいくつかのWindowsアプリケーションを終了して、やり直してください。"},
        {1009, "control.hlp"},
    };
    for (const auto& [id, text] : expected) {
        EXPECT_EQ(String(id), text) << id;
        EXPECT_EQ(Missing(String(id)), "") << id;
    }
    EXPECT_STREQ(kSoraneModule.description, "SCRNSAVE : ソラネ");
    EXPECT_STREQ(kSoraneModule.moduleName, "ソラネ");
}

TEST_F(ModuleTexts, EveryDialogTextHasGlyphs) {
    int dialogs = 0;
    for (const auto& entry : kSoraneModule.resources) {
        // 5 is the number of the standard dialog resource type; entries whose type has a name are
        // of other kinds.
        if (entry.typeName || entry.typeId != 5) continue;
        ++dialogs;
        auto dialog = plat::ParseDialogTemplate({entry.data, entry.size});
        ASSERT_TRUE(dialog) << entry.nameId;
        EXPECT_EQ(Missing(dialog->caption), "") << entry.nameId;
        for (const auto& item : dialog->items) {
            // The low four bits of the style hold the kind of static control, and 3 is an icon.
            // Its text names a resource and is not shown.
            const bool icon = item.className == "STATIC" && (item.style & 0x0F) == 0x03;  // its text is a name
            if (!icon) {
                EXPECT_EQ(Missing(item.text), "") << entry.nameId << " item " << item.id;
            }
        }
    }
    // Without this the test would pass on a module in which the loop found no dialog at all.
    EXPECT_GT(dialogs, 0);
}

}  // namespace
