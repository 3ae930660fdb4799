// Help: the help file's format, WinHelp opening a topic from the module or
// from a file, and the help file the system ships.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/dialogs/help_file.h"
#include "platform/kernel/module.h"
#include "sorane_resources.h"
#include "tests/platform/dialogs/dialog_fixture.h"

namespace dialog_test {

namespace {

using plat::dialogs::HelpFile;
using plat::dialogs::ParseHelpFile;

// The sample mixes CR LF and bare LF line ends and numbers its topics 5 and 9000, so neither one
// style of line end nor consecutive numbers may be assumed.
TEST(HelpFileTest, ATopicIsItsTitleAndItsLinesUpToTheNextTopic) {
    auto file = ParseHelpFile(
        U8(u8"SORANE-HELP 1\r\nTITLE 表題\r\nTOPIC 5 五番\r\n一行目\r\n\r\n三行目\r\n\r\n\r\nTOPIC 9000 最後\n"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->title, "表題");
    ASSERT_EQ(file->topics.size(), 2u);
    EXPECT_EQ(file->topic(5)->title, "五番");
    // Lines come out joined by a plain LF. The empty line between two lines of text stays, while
    // the two empty lines before the next TOPIC are dropped.
    EXPECT_EQ(file->topic(5)->text, "一行目\n\n三行目\n");
    // A topic without lines still exists with empty text, whereas a number the file lacks gives a
    // null pointer.
    EXPECT_EQ(file->topic(9000)->text, "");
    EXPECT_EQ(file->topic(6), nullptr);
}

TEST(HelpFileTest, AFileThatBreaksTheFormatIsNoHelpFile) {
    // Each text breaks one rule: the mark must come first and carry version 1, a topic's number
    // must be digits only ("1a" is refused) and unique, and no text may precede the first topic.
    const std::string cases[] = {
        "",
        "TOPIC 1 no mark\n",
        "SORANE-HELP 2\nTOPIC 1 a\n",
        "SORANE-HELP 1\nTOPIC x a\n",
        "SORANE-HELP 1\nTOPIC 1a b\n",
        "SORANE-HELP 1\nTOPIC 1 a\nTOPIC 1 again\n",
        "SORANE-HELP 1\ntext before any topic\n",
        "SORANE-HELP 1\nTOPIC 1 a\n\xff\xfe\n",            // not UTF-8
        U8(u8"SORANE-HELP 1\nTOPIC 1 a\n\u00e9\u20ac\n"),  // no CP932 form
    };
    for (const std::string& text : cases) EXPECT_FALSE(ParseHelpFile(text)) << text;
}

// Points SORANE_WINDIR at a fresh temporary directory for each test, so that files a test writes
// there can be found as if in the Windows directory, and puts the variable back afterwards.
class Help : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // mkdtemp overwrites the X's in place, so this has to be a writable array.
        char templ[] = "/tmp/sorane-help-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir_ = templ;
        // Copied into a string because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("SORANE_WINDIR")) oldWindir_ = old;
        setenv("SORANE_WINDIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        // Comes before the base fixture is torn down, since a test that stopped early may have
        // left help open.
        WinHelp(HWND(), nullptr, HELP_QUIT, 0);
        if (oldWindir_)
            setenv("SORANE_WINDIR", oldWindir_->c_str(), 1);
        else
            unsetenv("SORANE_WINDIR");
        std::filesystem::remove_all(dir_);
        DialogTest::TearDown();
    }
    // Binary mode keeps line ends as given. The temporary stream is closed at the end of the
    // statement, so the file is complete on return.
    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    }
    // Walks the top-level windows and knows help by its title, so a test with a help file of
    // another title must add it here. Gives a null handle when none is open.
    HWND HelpWindow() {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
            char title[64];
            GetWindowText(w, title, sizeof title);
            if (std::string(title) == "試験のヘルプ" || std::string(title) == "ディスクのヘルプ") return w;
        }
        return HWND();
    }

    std::string dir_;
    // Empty when the variable was not set, in which case TearDown unsets it instead of leaving an
    // empty value.
    std::optional<std::string> oldWindir_;
};

TEST_F(Help, WinHelpOpensATopicOfTheModulesHelpFileBesideTheDialog) {
    Run(kSampler, {[&] {
                       EXPECT_EQ(WinHelp(dialog, "TEST.HLP", HELP_CONTEXT, 77), TRUE);
                       EXPECT_EQ(WinHelp(dialog, "c:\\windows\\test.hlp", HELP_CONTEXT, 1), TRUE)
                           << "by the file's name";
                       EXPECT_EQ(WinHelp(dialog, "TEST.HLP", HELP_CONTEXT, 999), FALSE) << "no such topic";
                       EXPECT_EQ(WinHelp(dialog, "NOSUCH.HLP", HELP_CONTEXT, 1), FALSE) << "no such file";
                       EXPECT_EQ(WinHelp(dialog, "TEST.HLP", 0x0003, 1), FALSE) << "a command it does not know";
                   },
                   [&] {
                       HWND help = HelpWindow();
                       ASSERT_TRUE(help);
                       EXPECT_EQ(GetActiveWindow(), help) << "a window of its own, usable beside the modal dialog";
                       EXPECT_EQ(GetWindow(help, GW_OWNER), HWND());
                       // The topic's title as its first line, in the colour of a heading.
                       int heading = 0;
                       // Counts navy pixels in the first five 16-pixel cells of the top line, 80
                       // by 16 or 1280 pixels in all.
                       for (int x = 8; x < 8 + 5 * 16; ++x)
                           for (int y = 8; y < 24; ++y) heading += PixelOf(help, x, y) == 0x000080u;
                       EXPECT_GT(heading, 40);
                       EXPECT_EQ(WinHelp(dialog, "TEST.HLP", HELP_QUIT, 0), TRUE);
                       // No messages are run in between: HELP_QUIT must have destroyed the window
                       // by the time it returns.
                       EXPECT_FALSE(IsWindow(help));
                       EndDialog(dialog, 0);
                   }});
}

TEST_F(Help, AHelpFileIsFoundInTheWindowsDirectoryWhenTheModuleHasNone) {
    WriteFile("disk.hlp", U8(u8"SORANE-HELP 1\nTITLE ディスクのヘルプ\nTOPIC 5 話題\n本文\n"));
    // "five" is not a number, so this file is found but does not parse.
    WriteFile("broken.hlp", "SORANE-HELP 1\nTOPIC five\n");
    EXPECT_EQ(WinHelp(HWND(), "disk.hlp", HELP_CONTEXT, 5), TRUE);
    HWND help = HelpWindow();
    ASSERT_TRUE(help);
    EXPECT_EQ(WinHelp(HWND(), "broken.hlp", HELP_CONTEXT, 5), FALSE);
    EXPECT_TRUE(IsWindow(help)) << "a failed request leaves the open help alone";
    PressKey(VK_ESCAPE);
    // Lets the messages caused by the key be handled before the window is checked.
    RunUntilIdle();
    EXPECT_FALSE(IsWindow(help)) << "Escape closes the help window";
}

TEST_F(Help, TheShippedHelpFileHasTheTopicsOfTheSettingsAndThePassword) {
    HINSTANCE saver = plat::LoadModuleImage(kSoraneModule);
    auto file = plat::dialogs::LoadHelpFile(saver, "control.hlp");
    // The image is freed before the topics are read, so the parsed file must own its text. Freeing
    // ahead of the assertion also releases it when loading fails.
    plat::FreeModuleImage(saver);
    ASSERT_TRUE(file);
    const struct {
        DWORD context;
        const char* title;
        std::vector<const char*> words;
    } topics[] = {
        {9000, "パスワード", {"古いパスワード", "新しいパスワード", "再入力", "20文字"}},
        // Each scene the list offers, the picture folder with every kind of
        // file it takes, the sound and the protection.
        {9001,
         "ソラネの設定",
         {"カニとり合戦", "闇夜のうちあげ花火", "ふうせんふわふわ", "ろくろ回し", "くるくる日本列島",
          "ビットマップ劇場", "ﾋﾞｯﾄﾏｯﾌﾟﾃﾞｨﾚｸﾄﾘ", ".bmp", ".png", ".jpg", ".jpeg", "音を出す", "Balloonの設定",
          "パスワードによるプロテクト", "ﾊﾟｽﾜｰﾄﾞの設定"}},
    };
    for (const auto& t : topics) {
        SCOPED_TRACE(t.context);
        const plat::dialogs::HelpTopic* topic = file->topic(t.context);
        // Fatal, because the pointer is used next. The word checks below are not, so one run
        // reports every word a topic lacks.
        ASSERT_TRUE(topic);
        EXPECT_NE(topic->title.find(t.title), std::string::npos);
        for (const char* word : t.words) EXPECT_NE(topic->text.find(word), std::string::npos) << word;
    }
}

}  // namespace

}  // namespace dialog_test
