// The settings dialog as "sorane /c" shows it, used with keys and clicks.
#include "settings/config_dialog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/saver_main.h"
#include "password/scramble.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/help_file.h"
#include "settings/load_settings.h"
#include "settings/scene_table.h"
#include "tests/settings/dialog_fixture.h"
#include "tests/settings/listed_scenes.h"
#include "tests/settings/write_faults.h"

namespace {

using sorane::testing::Checked;
using sorane::testing::DialogDriver;
using sorane::testing::ListedScenes;
using sorane::testing::ListedSceneId;
using sorane::testing::ListPlace;
using sorane::testing::SelectedItem;
using sorane::testing::ShownBox;
using sorane::testing::TextOf;

using Stored = std::vector<std::pair<const char*, const char*>>;
using Action = std::function<void(DialogDriver&)>;

constexpr char crab[] = "カニとり合戦";
constexpr char fireworks[] = "闇夜のうちあげ花火";
constexpr char balloons[] = "ふうせんふわふわ";
// End reaches the last of the sorted list, the fireworks while no name sorts after theirs.
const std::string lastListed = ListedScenes().back();

// Looks in whichever window is active when it is called. Inside a step that runs while a
// sub-dialog is up, the id is therefore searched in the sub-dialog; the settings dialog's own
// controls are then reached through globals such as soundCheck.
HWND Item(int id)
{
    return GetDlgItem(GetActiveWindow(), id);
}

std::string Line(const char* key, const std::string& value)
{
    return std::string(key) + "=" + value;
}

// A scene chosen in the list from its top, as a person counts down to it.
void ChooseScene(DialogDriver& driver, const std::string& name)
{
    // Home makes the count independent of the scene selected before. A name at place 0 needs no
    // Down at all.
    driver.Key(VK_HOME);
    for (int place = ListPlace(name); place > 0; --place)
        driver.Key(VK_DOWN);
}

// The lines OK leaves in a profile that had none of these keys, in the order it writes them. Keys
// that were already stored keep their old places, so a test that stores them in another order has
// to list its lines itself.
std::vector<std::string> Written(const std::string& scene, const char* protect, const char* sound,
                                 const std::string& directory)
{
    return {Line(sceneNameKey, scene), Line("PWProtected", protect), Line(soundKey, sound),
            Line(pictureDirKey, directory)};
}

// Plays a list of steps against the real settings dialog. A test stores a profile, passes
// Configure its actions, and then compares the profile's lines or bytes; checks on the open dialog
// go inside the actions.
class ConfigDialogTest : public DialogTest {
protected:
    void Store(const Stored& stored)
    {
        // Keys are written one by one in the list's order, which fixes the order of their lines in
        // the file. An empty list writes nothing, which is how the cases without a profile file
        // are made.
        for (const auto& [key, value] : stored)
            WriteSetting(key, value);
    }

    // "/c" with the actions played one after the other, each once the dialog
    // (or a box it opened) waits.
    void Configure(const std::vector<Action>& actions)
    {
        DialogDriver driver(backend());
        // The step refers to the caller's action instead of copying it, so the vector has to live
        // until the dialog has closed. A list written in the call itself does.
        for (const Action& action : actions)
            driver.Then([&driver, &action] { action(driver); });
        EXPECT_EQ(DialogTest::Configure(), 1);
        // Steps left over never ran, and neither did the checks inside them; without this line
        // such a test could pass having checked too little.
        EXPECT_EQ(driver.StepsLeft(), 0u) << "the dialog closed early";
    }
};

// Each case opens the dialog on one stored profile, checks every control in a single step and
// leaves with Escape.
TEST_F(ConfigDialogTest, OpensWithTheStoredSettingsAndTheRulesOfItsScene)
{
    // Taken from the list instead of being named, so that the case with an unknown name still
    // holds when a scene that sorts earlier is added.
    const std::string firstListed = ListedScenes().front();  // the tumbling islands of the six
    const struct {
        const char* what;
        Stored stored;
        const char* selected;
        short sceneId;
        bool protect, setPasswordEnabled, sound;
        std::string directory;
        bool soundEnabled;
        bool balloonEnabled = false;
    } cases[] = {
        {"no profile file", {}, crab, CrabBattle, false, false, true, "\\windows\\", true},
        {"a stored beginning selects its item",
         {{sceneNameKey, "闇夜"}, {"PWProtected", "1"}, {soundKey, "0"}, {pictureDirKey, "/pics/"}},
         fireworks,
         Fireworks,
         true,
         true,
         false,
         "/pics/",
         false},
        {"a name of no row selects the first item, which the sorted list puts first",
         {{sceneNameKey, "Starfield"}},
         firstListed.c_str(),
         ListedSceneId(firstListed),
         false,
         false,
         true,
         "\\windows\\",
         ScenePlaysSound(ListedSceneId(firstListed)),
         ListedSceneId(firstListed) == Balloons},
        {"hand-edited switches of 2 count as on",
         {{"PWProtected", "2"}, {soundKey, "2"}},
         crab,
         CrabBattle,
         true,
         true,
         true,
         "\\windows\\",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp has already prepared the first case; each later one needs a fresh start so that no
        // profile or dialog state carries over.
        if (&c != &cases[0])
            Restart();
        Store(c.stored);
        // Read after Store, so the comparison at the end covers only what the dialog did.
        const std::string before = ProfileBytes();
        Configure({[&](DialogDriver& driver) {
            HWND dialog = GetActiveWindow();
            EXPECT_EQ(TextOf(dialog), "ソラネの設定");
            EXPECT_EQ(GetFocus(), Item(IDC_SCENE_LIST)) << "the first tab stop";
            EXPECT_EQ(SendMessage(Item(IDC_SCENE_LIST), CB_GETCOUNT, 0, 0), sceneTableRows);
            EXPECT_EQ(SelectedItem(Item(IDC_SCENE_LIST)), c.selected);
            EXPECT_EQ(dialogSettings.sceneId, c.sceneId) << "set by the scene list's first notification";
            EXPECT_EQ(Checked(Item(IDC_PROTECT)), c.protect);
            EXPECT_EQ(bool(IsWindowEnabled(Item(IDC_SET_PASSWORD))), c.setPasswordEnabled);
            EXPECT_EQ(Checked(Item(IDC_SOUND)), c.sound);
            EXPECT_EQ(TextOf(Item(IDC_PICTURE_DIR)), c.directory);
            EXPECT_EQ(bool(IsWindowEnabled(soundCheck)), c.soundEnabled);
            EXPECT_EQ(bool(IsWindowEnabled(balloonButton)), c.balloonEnabled);
            // The picture show is the one scene in the rules below that opens this field, and no
            // case here is meant to select it.
            EXPECT_FALSE(IsWindowEnabled(pictureDirEdit));
            EXPECT_EQ(okButton, Item(IDOK));
            driver.Key(VK_ESCAPE);
        }});
        EXPECT_EQ(ProfileBytes(), before) << "Escape writes nothing";
    }
}

// The list is sorted by its Shift-JIS bytes (hiragana, katakana, kanji):
// End, Up, Home and then Down walk all of it from the crab battle.
TEST_F(ConfigDialogTest, ChoosingASceneAppliesItsRules)
{
    // What choosing a scene does to the record and to the three controls that depend on it.
    struct Rules {
        short sceneId;
        bool balloonButton, sound, pictureDir;
    };
    const Rules known[] = {
        {CrabBattle, false, true, false},       {Fireworks, false, false, false},  // the fireworks make no sound
        {PictureShow, false, false, true},                                         // its directory opens
        {TumblingIslands, false, false, false}, {Balloons, true, true, false},    {SpinningCurve, false, false, false},
    };
    // Known scenes get fixed expectations, so a changed rule shows up as a failure. Only a scene
    // not in the table takes its sound from the scene's own row.
    auto rulesOf = [&](short sceneId) {
        for (const Rules& rules : known) {
            if (rules.sceneId == sceneId)
                return rules;
        }
        // A scene added since: its sound as its row says, no button, no directory.
        return Rules{sceneId, false, ScenePlaysSound(sceneId), false};
    };
    const std::vector<std::string> listed = ListedScenes();
    const int last = int(listed.size()) - 1;
    // Each pair holds the place expected now and the key to press next. With six names, last is 5:
    // the walk checks the crab battle and presses End, checks 5 and presses Up, checks 4 and
    // presses Home, then goes down from 0 to 5, nine steps in all.
    std::vector<std::pair<int, UINT>> walk = {{ListPlace(crab), VK_END}, {last, VK_UP}, {last - 1, VK_HOME}};
    for (int place = 0; place < last; ++place)
        walk.emplace_back(place, VK_DOWN);
    // The last place has no Down to press, so its step closes the dialog instead.
    walk.emplace_back(last, VK_ESCAPE);
    std::vector<Action> actions;
    for (const auto& [place, nextKey] : walk) {
        const std::string item = listed[std::size_t(place)];
        const Rules rules = rulesOf(ListedSceneId(item));
        // A plain copy, since a structured binding such as nextKey cannot portably be captured by
        // a lambda.
        const UINT key = nextKey;
        // Captured by value, because the steps run inside Configure, after this loop and its
        // variables are gone.
        actions.push_back([item, rules, key](DialogDriver& driver) {
            SCOPED_TRACE(item);
            EXPECT_EQ(SelectedItem(Item(IDC_SCENE_LIST)), item);
            EXPECT_EQ(dialogSettings.sceneId, rules.sceneId);
            EXPECT_EQ(bool(IsWindowEnabled(balloonButton)), rules.balloonButton);
            EXPECT_EQ(bool(IsWindowEnabled(soundCheck)), rules.sound);
            EXPECT_EQ(bool(IsWindowEnabled(pictureDirEdit)), rules.pictureDir);
            // The effect of this key is checked by the next step, once the dialog has dealt with
            // it.
            driver.Key(key);
        });
    }
    Configure(actions);
}

// Each case gives a stored profile, the steps up to OK, and the exact lines expected afterwards,
// so both the values and their order are checked.
TEST_F(ConfigDialogTest, OkWritesTheSceneTheSwitchesAndTheDirectoryInOrder)
{
    const struct {
        const char* what;
        Stored stored;
        std::vector<Action> actions;
        std::vector<std::string> lines;
    } cases[] = {
        {"OK right away, no profile file",
         {},
         {[](DialogDriver& d) { d.Key(VK_RETURN); }},
         Written(crab, "0", "1", "\\windows\\")},
        {"the last of the list chosen with End",
         {},
         {[](DialogDriver& d) {
             // The scene changes with the selection alone; the list needs no confirming before
             // Return presses OK.
             d.Key(VK_END);
             d.Key(VK_RETURN);
         }},
         Written(lastListed, "0", "1", "\\windows\\")},
        {"the stored beginning written out in full, the stored switches kept",
         {{sceneNameKey, "闇夜"}, {"PWProtected", "1"}, {soundKey, "0"}, {pictureDirKey, "/pics/"}},
         {[](DialogDriver& d) { d.Key(VK_RETURN); }},
         Written(fireworks, "1", "0", "/pics/")},
        {"the sound switched off with the mouse",
         {},
         {[](DialogDriver& d) { d.Click(Item(IDC_SOUND)); }, [](DialogDriver& d) { d.Key(VK_RETURN); }},
         Written(crab, "0", "0", "\\windows\\")},
        {"the sound switched off with Tab and Space",
         {},
         {[](DialogDriver& d) {
              // The focus starts on the scene list. For the crab battle the balloon button is
              // disabled and Tab skips it, so three Tabs reach the sound box.
              for (int i = 0; i < 3; ++i)
                  d.Key(VK_TAB);
              d.Key(VK_SPACE);
          },
          [](DialogDriver& d) {
              // Checked after Space, in a step of its own, so that a changed tab order is reported
              // as such and not only as a wrong sound line.
              EXPECT_EQ(GetFocus(), soundCheck);
              d.Key(VK_RETURN);
          }},
         Written(crab, "0", "0", "\\windows\\")},
        {"protection ticked, then the scene changed: OK stores what the box shows",
         {},
         {[](DialogDriver& d) { d.Click(Item(IDC_PROTECT)); },
          [](DialogDriver& d) {
              d.Key(VK_TAB);  // round to the scene list
              d.Key(VK_END);
          },
          [](DialogDriver& d) {
              // Reaching the list reloads the record from the profile, so here the record says 0
              // while the box is ticked. The expected line is 1: OK has to take the value from the
              // box, not from the record.
              EXPECT_EQ(dialogSettings.passwordProtected, 0) << "the record read the stored 0 back";
              EXPECT_TRUE(Checked(Item(IDC_PROTECT)));
              d.Key(VK_RETURN);
          }},
         Written(lastListed, "1", "1", "\\windows\\")},
        {"protection switched on with Alt+P",
         {},
         {[](DialogDriver& d) { d.Key('P', false, true); }, [](DialogDriver& d) { d.Key(VK_RETURN); }},
         Written(crab, "1", "1", "\\windows\\")},
        {"the directory field does not count for the crab battle",
         {{pictureDirKey, "/pics/"}},
         {[](DialogDriver& d) {
             // Sets the text directly, as the field is disabled for this scene. The stored /pics/
             // must survive, and its line stays first because it was in the file before the other
             // three were added.
             SetDlgItemText(GetActiveWindow(), IDC_PICTURE_DIR, "/elsewhere/");
             d.Key(VK_RETURN);
         }},
         {Line(pictureDirKey, "/pics/"), Line(sceneNameKey, crab), Line("PWProtected", "0"), Line(soundKey, "1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases[0])
            Restart();
        Store(c.stored);
        Configure(c.actions);
        EXPECT_EQ(SettingsLines(), c.lines);
        // Looks at the password's own section, which SettingsLines does not cover.
        EXPECT_EQ(SectionLines(passwordSection), std::vector<std::string>()) << "the password is not touched";
    }
}

// Changes the scene, the sound and the protection before cancelling, so that a write made early by
// any of those controls would show.
TEST_F(ConfigDialogTest, CancelWritesNothing)
{
    const Stored cases[] = {
        {},
        {{sceneNameKey, fireworks}, {"PWProtected", "1"}, {soundKey, "1"}, {pictureDirKey, "/pics/"}},
    };
    for (const Stored& stored : cases) {
        SCOPED_TRACE(stored.empty() ? "no profile file" : "a stored profile");
        if (&stored != &cases[0])
            Restart();
        Store(stored);
        // Compared apart from the bytes, so that creating an empty profile would be noticed too.
        const bool existed = ProfileExists();
        const std::string before = ProfileBytes();
        Configure({
            [](DialogDriver& d) { d.Key(VK_HOME); },
            [](DialogDriver& d) { d.Click(Item(IDC_SOUND)); },
            [](DialogDriver& d) { d.Key('P', false, true); },
            [](DialogDriver& d) { d.Click(Item(IDCANCEL)); },
        });
        EXPECT_EQ(ProfileExists(), existed);
        EXPECT_EQ(ProfileBytes(), before);
    }
}

// Runs OK twice in one dialog: first with writes failing, when a box must appear and nothing may
// change, then with the fault removed, when the same choices must be stored without being entered
// again.
TEST_F(ConfigDialogTest, AWriteThatFailsIsToldAndTheDialogStaysOpenUntilOneStores)
{
    const char notSaved[] = "設定を保存できませんでした。";
    const struct {
        const char* what;
        WriteFault fault;
        Stored stored;
        // Whether the steps first choose another scene. With false the scene's line already holds
        // the chosen name, so the first write to fail is a later one, and the heading says that
        // not all settings were saved.
        bool otherScene;
        const char* heading;
    } cases[] = {
        {"the Windows directory below a file", WriteFault::FolderBelowFile, {}, true, notSaved},
        {"a full disk", WriteFault::DiskFull, {{sceneNameKey, crab}}, true, notSaved},
        {"a full disk, the scene already stored as chosen: the protection's write fails",
         WriteFault::DiskFull,
         {{sceneNameKey, crab}},
         false,
         "設定をすべては保存できませんでした。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases[0])
            Restart();
        Store(c.stored);
        // Made only after Store, whose own writes have to succeed.
        BrokenWrites broken(windowsDirectory(), c.fault);
        // Some surroundings cannot produce a fault. The case is then skipped with a printed reason
        // instead of failing.
        if (!broken.notMade().empty()) {
            std::cout << "skipped \"" << c.what << "\": " << broken.notMade() << "\n";
            continue;
        }
        // Taken with the fault already in place, so that its own traces do not count as something
        // the dialog wrote.
        const auto before = TreeOf(windowsDirectory());
        HWND dialog;
        std::vector<ShownBox> boxes;
        Configure({
            [&](DialogDriver& d) {
                // Kept for the later steps, in which the message box is the active window at first
                // and the dialog has to be recognised again.
                dialog = GetActiveWindow();
                if (c.otherScene)
                    d.Key(VK_END);
                d.Key('P', false, true);
                d.Key(VK_RETURN);
            },
            [&](DialogDriver& d) {
                EXPECT_EQ(GetWindow(GetActiveWindow(), GW_OWNER), dialog) << "the box is the dialog's";
                // AnswerBox returns a step; it is called at once here because the owner has to be
                // checked while the box is still up.
                d.AnswerBox(dialog, boxes)();
            },
            [&](DialogDriver& d) {
                const ShownBox notStored{"ソラネ設定", broken.BoxText(c.heading), true};
                EXPECT_EQ(boxes, std::vector<ShownBox>{notStored});
                EXPECT_EQ(GetActiveWindow(), dialog) << "the dialog stays open";
                EXPECT_EQ(SelectedItem(Item(IDC_SCENE_LIST)), c.otherScene ? lastListed : crab);
                EXPECT_TRUE(Checked(Item(IDC_PROTECT)));
                EXPECT_EQ(TreeOf(windowsDirectory()), before) << "nothing written";
                // Only the fault is removed. No control is touched before the second Return, so
                // the lines stored come from what the dialog kept.
                broken.Mend();
                d.Key(VK_RETURN);
            },
        });
        EXPECT_EQ(SettingsLines(), Written(c.otherScene ? lastListed : crab, "1", "1", "\\windows\\"))
            << "stored by OK once the fault is gone";
    }
}

// A profile that is there but cannot be read: the dialog would show
// settings it does not know (protection off, say) and its OK would write
// over the file, so a stop box names the file and why, and no dialog
// is made. As a user the file is not readable by, and as root where no
// permission helps: a folder, a named pipe, a link to another user's file.
TEST_F(ConfigDialogTest, AProfileThatCannotBeReadIsToldAndNothingIsOffered)
{
    const char heading[] = "設定ファイルを読み込めません。";
    // Each case puts something unreadable at the profile's path and names the reason the box has
    // to give for it.
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        bool asNobody;
        const char* reason;
    } cases[] = {
        {"root's own 0600 file, as another user",
         [](const std::filesystem::path& profile) {
             std::ofstream(profile) << "[ScreenSaver.Bomb]\nPWProtected=1\n";
             EXPECT_EQ(chmod(profile.c_str(), 0600), 0);
         },
         true, "読み込みが許可されていません。"},
        {"a folder", [](const std::filesystem::path& profile) { std::filesystem::create_directory(profile); }, false,
         "同じ名前のフォルダーがあります。"},
        {"a named pipe", [](const std::filesystem::path& profile) { EXPECT_EQ(mkfifo(profile.c_str(), 0600), 0); },
         false, "読み込み中にエラーが起きました。"},
        {"a link to another user's file",
         [](const std::filesystem::path& profile) {
             const std::filesystem::path other = profile.parent_path() / "other.ini";
             std::ofstream(other) << "[ScreenSaver.Bomb]\nPWProtected=1\n";
             // Changing a file's owner needs root, as does switching to another user below, so
             // this test has to be run as root.
             EXPECT_EQ(chown(other.c_str(), 65534, 65534), 0);
             std::filesystem::create_symlink(other, profile);
         },
         false, "ほかのユーザーのファイルへのリンクです。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases[0])
            Restart();
        c.make(ProfilePath());
        // Taken before the change of user and compared after it is undone, so both looks at the
        // folder are made with the same rights.
        const auto before = TreeOf(windowsDirectory());
        std::optional<RunningAs> nobody;
        if (c.asNobody) {
            // The folder is handed to the other user, so what stands in the way is the profile's
            // own 0600 mode and not the folder around it.
            ASSERT_EQ(chown(windowsDirectory().c_str(), 65534, 65534), 0);
            nobody.emplace(65534, 65534);
            ASSERT_TRUE(nobody->switched()) << "cannot run as another user";
        }
        std::vector<ShownBox> boxes;
        // Stays null, since there is no dialog for the box to return to.
        HWND noDialog{};
        Configure({
            [&](DialogDriver& d) {
                // The open dialog fills this handle, so a null one shows that none was made before
                // the box came up.
                EXPECT_FALSE(okButton) << "the dialog was made";
                d.AnswerBox(noDialog, boxes)();
            },
        });
        // Back to the first user before the folder is read again and the next case is set up.
        nobody.reset();
        const std::string text = std::string(heading) + "\n\n" + ProfilePath().string() + "\n" + c.reason;
        const ShownBox notRead{"ソラネ設定", text, true};
        EXPECT_EQ(boxes, std::vector<ShownBox>{notRead});
        EXPECT_EQ(TreeOf(windowsDirectory()), before) << "nothing written";
    }
}

// The balloon and password dialogs store on their own OK. Cancelling the settings dialog
// afterwards must not undo that, and must not store what was chosen only in the settings dialog
// itself.
TEST_F(ConfigDialogTest, WhatTheSubDialogsWroteStaysAfterCancel)
{
    // Stored as on, so that the single click on the burst sound box switches it off and the 0
    // found at the end can only come from that dialog.
    WriteSetting(soundKey, "1");
    // The balloons have to be chosen first, because the balloon button is enabled for no other
    // scene in the rules above.
    Configure({
        [](DialogDriver& d) { ChooseScene(d, balloons); },
        [](DialogDriver& d) { d.Click(balloonButton); },
        [](DialogDriver& d) {
            EXPECT_EQ(TextOf(GetActiveWindow()), "Balloonの設定");
            d.Click(Item(IDC_FAST));
            d.Click(Item(IDC_BURST_SOUND));
        },
        [](DialogDriver& d) { d.Key(VK_RETURN); },
        [](DialogDriver& d) {
            EXPECT_EQ(TextOf(GetActiveWindow()), "ソラネの設定");
            EXPECT_FALSE(Checked(soundCheck)) << "follows the balloon dialog's sound box";
            EXPECT_EQ(GetFocus(), okButton);
            // Ticked only to enable the password button. The tick itself is lost with Escape,
            // which is why no PWProtected line is expected.
            d.Click(Item(IDC_PROTECT));
        },
        [](DialogDriver& d) { d.Click(Item(IDC_SET_PASSWORD)); },
        [](DialogDriver& d) {
            EXPECT_EQ(TextOf(GetActiveWindow()), "パスワードの設定");
            // The two entries differ only in case and are accepted as equal; the stored form
            // expected below is made from the capitals.
            d.Type("kani");
            d.Key(VK_TAB);
            d.Type("KANI");
            d.Key(VK_RETURN);
        },
        [](DialogDriver& d) {
            EXPECT_EQ(GetFocus(), okButton);
            d.Key(VK_ESCAPE);
        },
    });
    // The sound's line was there before and keeps its place; the speed is added after it. The
    // chosen scene has no line, as only the settings dialog's OK would write one.
    EXPECT_EQ(SettingsLines(), (std::vector<std::string>{Line(soundKey, "0"), Line(balloonSpeedKey, "3")}));
    // An array and not a pointer to a literal, because ScramblePassword changes the text in place.
    char form[] = "KANI";
    ScramblePassword(form);
    EXPECT_EQ(SectionLines(passwordSection), std::vector<std::string>{Line(passwordKey, form)});
}

// The scene list's loss of focus reads the stored sound back while the box
// keeps what the user made it: the balloon dialog starts from the box, and
// after its Cancel the box is as the user left it.
TEST_F(ConfigDialogTest, TheBalloonDialogStartsFromTheSoundBoxAndItsCancelLeavesIt)
{
    // The two directions: a stored sound switched off and one switched on. `written` is the
    // opposite of `stored`, since the box is switched once.
    const struct {
        const char* stored;
        const char* written;
    } cases[] = {{"1", "0"}, {"0", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("stored ") + c.stored);
        if (&c != &cases[0])
            Restart();
        WriteSetting(sceneNameKey, balloons);
        WriteSetting(soundKey, c.stored);
        const bool shown = c.stored[0] == '0';  // what the box shows once switched
        // Alt+S switches the box. The steps after it go round by Tab, so that the scene list gets
        // and loses the focus before the balloon dialog opens.
        Configure({
            [](DialogDriver& d) { d.Key('S', false, true); },
            [&](DialogDriver& d) {
                EXPECT_EQ(Checked(soundCheck), shown);
                // From the sound box the first Tab goes to the protection box, as the password
                // button is disabled, and the second wraps round to the list.
                d.Key(VK_TAB);
                d.Key(VK_TAB);  // round to the scene list
            },
            [&](DialogDriver& d) {
                EXPECT_EQ(GetFocus(), Item(IDC_SCENE_LIST));
                d.Key(VK_TAB);
                d.Key(VK_TAB);  // on past OK to the balloon button
            },
            [&](DialogDriver& d) {
                EXPECT_EQ(GetFocus(), balloonButton);
                // The record now disagrees with the box: for a stored 1 the box is off and the
                // record is 1 again. A balloon dialog that started from the record would show the
                // wrong state in the next step.
                EXPECT_EQ(dialogSettings.soundOn, c.stored[0] - '0') << "read back by the list";
                d.Key(VK_SPACE);
            },
            [&](DialogDriver& d) {
                EXPECT_EQ(TextOf(GetActiveWindow()), "Balloonの設定");
                EXPECT_EQ(Checked(Item(IDC_BURST_SOUND)), shown) << "as the settings dialog shows it";
                // Cancels the balloon dialog only; the settings dialog below it stays open and is
                // active again in the next step.
                d.Key(VK_ESCAPE);
            },
            [&](DialogDriver& d) {
                EXPECT_EQ(TextOf(GetActiveWindow()), "ソラネの設定");
                EXPECT_EQ(Checked(soundCheck), shown) << "as the user left it";
                d.Key(VK_RETURN);
            },
        });
        // The scene's line was stored first and the sound's second, and both keep their places, so
        // index 1 is the sound whatever OK adds after them.
        EXPECT_EQ(SettingsLines()[1], Line(soundKey, c.written)) << "what the box shows";
    }
}

// A click does two things: the box changes its own mark, and the dialog flips the record and sets
// the box from it. The two agree until the record is read back from the profile, and the steps
// follow them through that.
TEST_F(ConfigDialogTest, TheProtectionBoxFlipsTheRecordAndCanDisagreeWithIt)
{
    Configure({
        [](DialogDriver& d) { d.Click(Item(IDC_PROTECT)); },
        [](DialogDriver& d) {
            EXPECT_TRUE(Checked(Item(IDC_PROTECT)));
            EXPECT_EQ(dialogSettings.passwordProtected, 1);
            EXPECT_TRUE(IsWindowEnabled(Item(IDC_SET_PASSWORD)));
            d.Click(Item(IDC_PROTECT));
        },
        [](DialogDriver& d) {
            EXPECT_FALSE(Checked(Item(IDC_PROTECT)));
            EXPECT_EQ(dialogSettings.passwordProtected, 0);
            EXPECT_FALSE(IsWindowEnabled(Item(IDC_SET_PASSWORD)));
            d.Click(Item(IDC_PROTECT));
        },
        // Tab wraps round to the scene list, whose notification reads the
        // stored 0 back while the box stays checked.
        [](DialogDriver& d) { d.Key(VK_TAB); },
        [](DialogDriver& d) {
            EXPECT_EQ(GetFocus(), Item(IDC_SCENE_LIST));
            // From here the record is 0 and the box is ticked. The next click flips the record to
            // 1, and the box, set from the record, ends up ticked again.
            EXPECT_EQ(dialogSettings.passwordProtected, 0);
            EXPECT_TRUE(Checked(Item(IDC_PROTECT)));
            d.Click(Item(IDC_PROTECT));
        },
        [](DialogDriver& d) {
            EXPECT_TRUE(Checked(Item(IDC_PROTECT))) << "unchecked by the click, checked again by the flip";
            EXPECT_EQ(dialogSettings.passwordProtected, 1);
            EXPECT_TRUE(IsWindowEnabled(Item(IDC_SET_PASSWORD)));
            d.Key(VK_RETURN);
        },
    });
    EXPECT_EQ(SettingsLines(), Written(crab, "1", "1", "\\windows\\")) << "OK stores what the box shows";
}

// A hand-written 2 counts as on, so the flip has to lead to 0. Arithmetic such as 1 - 2 = -1 or 2
// ^ 1 = 3 would give another value that counts as on, and the box could not be cleared.
TEST_F(ConfigDialogTest, ASwitchStoredAs2CanBeSwitchedOff)
{
    WriteSetting("PWProtected", "2");
    Configure({
        [](DialogDriver& d) { d.Click(Item(IDC_PROTECT)); },
        [](DialogDriver& d) {
            EXPECT_FALSE(Checked(Item(IDC_PROTECT)));
            EXPECT_FALSE(IsWindowEnabled(Item(IDC_SET_PASSWORD)));
            d.Key(VK_RETURN);
        },
    });
    // PWProtected was the only key stored beforehand, so its line is still the first one.
    EXPECT_EQ(SettingsLines()[0], Line("PWProtected", "0"));
}

// Calls CheckPictureDir directly from inside the open dialog, once for each case, and compares its
// result, the directory it leaves in the record and the boxes it shows.
TEST_F(ConfigDialogTest, CheckPictureDirTakesTheFieldWithABackslashAndLooksForPicturesAndPhotos)
{
    MakeDirectory(u8"pics");
    MakeFile(u8"pics/Photo.BMP");
    // Three things that must not count as pictures: a folder with a picture's name, a text file
    // and a file whose name starts with a dot.
    MakeDirectory(u8"empty/folder.bmp");
    MakeFile(u8"empty/notes.txt");
    MakeFile(u8"empty/.hidden.bmp");
    MakeDirectory(u8"ソ");
    MakeFile(u8"ソ/a.bmp");
    // In Shift-JIS the second byte of 表 is 0x5C, the backslash's code. If it were taken for a
    // separator, the search would be for names beginning with 表 and would find 表1.bmp beside the
    // folder, so the folder itself is left empty.
    MakeDirectory(u8"表");
    MakeFile(u8"表1.bmp");
    for (const char* photo : {"png/Photo.PNG", "jpg/photo.jpg", "jpeg/photo.JPEG"}) {
        // The folder is the part before the slash: "png/Photo.PNG" needs "png".
        MakeDirectory(std::string(photo).substr(0, std::string(photo).find('/')));
        MakeFile(photo);
    }
    MakeDirectory(u8"others");
    for (const char* other : {"others/a.gif", "others/a.jpe", "others/a.png.txt", "others/a.tiff"})
        MakeFile(other);
    // "\windows\" is 9 bytes, so this is 9 + 120 + 1 = 130. Another 125 make 255, where the
    // closing backslash no longer fits; another 124 make 254, and the backslash brings it to the
    // limit of 255.
    const std::string deep = "\\windows\\" + std::string(120, 'd') + "\\";
    const std::string full = deep + std::string(125, 'e');  // 255 bytes
    const std::string shorter = deep + std::string(124, 'e');
    ASSERT_EQ(full.size(), 255u);
    // Both long folders exist and hold a picture, so the longer one is refused for its length
    // alone.
    MakeDirectory(std::string(120, 'd') + "/" + std::string(125, 'e'));
    MakeFile(std::string(120, 'd') + "/" + std::string(125, 'e') + "/a.bmp");
    MakeDirectory(std::string(120, 'd') + "/" + std::string(124, 'e'));
    MakeFile(std::string(120, 'd') + "/" + std::string(124, 'e') + "/a.bmp");
    // Ends in a forward slash, which has to be accepted as a separator without a backslash being
    // added. One case cuts it off and then expects a backslash.
    const std::string hostPics = windowsDirectory().string() + "/pics/";

    auto none = [](const std::string& dir) {
        return ShownBox{"ソラネ設定", dir + "には\nビットマップファイル(.bmp)はありません。"};
    };
    const ShownBox tooLong{"ソラネ設定",
                           "フォルダーの名前が長すぎます。\n区切りの\\を含めて255バイトまでにしてください。"};
    // `directory` is what the check leaves in the record, also when it refuses. A field of 260
    // bytes is cut to 256 there. One ending in ソ after 254 bytes gets nothing added, as it already
    // fills 256.
    const struct {
        const char* what;
        std::string field;
        int result;
        std::string directory;
        std::vector<ShownBox> boxes;
    } cases[] = {
        {"an empty field is accepted",
         "",
         0,
         "",
         {{"ソラネ設定", "このスクリーンセーバーのビットマップを表示します。"}}},
        {"a directory with a picture", "\\windows\\pics", 0, "\\windows\\pics\\", {}},
        {"a backslash already there", "\\windows\\pics\\", 0, "\\windows\\pics\\", {}},
        {"blanks and tabs around it dropped", " \t\\windows\\pics\\ \t", 0, "\\windows\\pics\\", {}},
        {"only blanks: as empty", "  ", 0, "", {{"ソラネ設定", "このスクリーンセーバーのビットマップを表示します。"}}},
        {"a host path", hostPics.substr(0, hostPics.size() - 1), 0, hostPics.substr(0, hostPics.size() - 1) + "\\", {}},
        {"a host path with its own separator", hostPics, 0, hostPics, {}},
        {"only a text, a folder and a hidden file",
         "\\windows\\empty",
         -1,
         "\\windows\\empty\\",
         {none("\\windows\\empty\\")}},
        {"only a PNG photo", "\\windows\\png", 0, "\\windows\\png\\", {}},
        {"only a .jpg photo", "\\windows\\jpg", 0, "\\windows\\jpg\\", {}},
        {"only a .jpeg photo", "\\windows\\jpeg", 0, "\\windows\\jpeg\\", {}},
        {"only pictures the show does not take",
         "\\windows\\others",
         -1,
         "\\windows\\others\\",
         {none("\\windows\\others\\")}},
        {"no such directory", "\\windows\\nowhere", -1, "\\windows\\nowhere\\", {none("\\windows\\nowhere\\")}},
        {"ending in ソ, whose second byte is a backslash", "\\windows\\ソ", 0, "\\windows\\ソ\\", {}},
        {"ending in 表: the pictures beside it do not count",
         "\\windows\\表",
         -1,
         "\\windows\\表\\",
         {none("\\windows\\表\\")}},
        {"254 bytes and the backslash", shorter, 0, shorter + "\\", {}},
        {"254 bytes with its own backslash", shorter + "\\", 0, shorter + "\\", {}},
        {"255 bytes, with the backslash 256: too long", full, -1, full, {tooLong}},
        {"longer than the field reads", full + "\\more", -1, full + "\\", {tooLong}},
        {"a double-byte character past 255 bytes", shorter + "ソ", -1, shorter + "ソ", {tooLong}},
    };
    // These are shared by the steps and outlive the run; each step refers to them and to its own
    // row of the table.
    HWND dialog;
    int result = 0;
    std::vector<ShownBox> boxes;
    DialogDriver driver(backend());
    for (const auto& c : cases) {
        // Three steps for each case: call the check, answer a box, compare. While a box is up
        // CheckPictureDir has not returned yet, so `result` can be read only in the third step.
        driver.Then([&] {
            dialog = GetActiveWindow();
            // Away from the scene list, whose notifications, as the box
            // takes the focus and gives it back, read the stored directory.
            SetFocus(GetDlgItem(dialog, IDOK));
            SetDlgItemText(dialog, IDC_PICTURE_DIR, c.field.c_str());
            result = CheckPictureDir(dialog, dialogSettings.pictureDir);
        });
        // Queued for the cases without a box too; those expect `boxes` to be empty in the next
        // step.
        driver.Then(driver.AnswerBox(dialog, boxes));
        driver.Then([&] {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(std::string(dialogSettings.pictureDir), c.directory);
            EXPECT_EQ(boxes, c.boxes);
            EXPECT_EQ(GetActiveWindow(), dialog);
            // Emptied for the next case, which would otherwise find this one's box in front of its
            // own.
            boxes.clear();
        });
    }
    driver.Then([&] { driver.Key(VK_ESCAPE); });
    EXPECT_EQ(DialogTest::Configure(), 1);
    EXPECT_EQ(driver.StepsLeft(), 0u);
    // The check changes the record only, and Escape stores nothing, so no profile may have
    // appeared.
    EXPECT_FALSE(ProfileExists());
}

// The record is set as the picture show's row sets it, after the field's
// own notification.
TEST_F(ConfigDialogTest, OkForThePictureShowChecksTheDirectoryFirst)
{
    // 9 + 120 + 1 + 124 = 254 bytes as typed, and 255 with the backslash, the longest directory
    // that is accepted.
    MakeDirectory(std::string(120, 'd') + "/" + std::string(124, 'e'));
    MakeFile(std::string(120, 'd') + "/" + std::string(124, 'e') + "/a.bmp");
    MakeDirectory(u8"empty");
    const std::string full = "\\windows\\" + std::string(120, 'd') + "\\" + std::string(124, 'e');
    HWND dialog;
    std::vector<ShownBox> boxes;
    // Returns a step that fills the field and presses OK as if the picture show were chosen. The
    // field is copied into the step, because the argument is gone by the time it runs.
    auto okForThePictureShow = [&](const std::string& field) {
        return [&, field](DialogDriver& d) {
            dialog = GetActiveWindow();
            SetDlgItemText(dialog, IDC_PICTURE_DIR, field.c_str());
            dialogSettings.sceneId = PictureShow;
            d.Key(VK_RETURN);
        };
    };
    // First a folder without pictures, which must keep the dialog open and the profile unwritten,
    // then a good one in the same dialog, which must close it.
    Configure({
        okForThePictureShow("\\windows\\empty"),
        [&](DialogDriver& d) { d.AnswerBox(dialog, boxes)(); },
        [&](DialogDriver&) {
            const ShownBox none{"ソラネ設定", "\\windows\\empty\\には\nビットマップファイル(.bmp)はありません。"};
            EXPECT_EQ(boxes, std::vector<ShownBox>{none});
            EXPECT_EQ(GetActiveWindow(), dialog) << "the dialog stays open";
            EXPECT_FALSE(ProfileExists()) << "nothing is written";
        },
        okForThePictureShow(full),
    });
    // The stored scene is still the crab battle: the record's scene decides whether the directory
    // is checked, while the name written is the one the list shows.
    EXPECT_EQ(SettingsLines(), Written(crab, "0", "1", full + "\\"));
    SaverSettings readBack{};
    // Goes through the loader the saver uses, which shows that the full 255 bytes come back and
    // not a shortened directory.
    LoadSettings(ProfileOnly, HWND(), &readBack);
    EXPECT_EQ(std::string(readBack.pictureDir), full + "\\") << "the longest directory taken reads back whole";
}

// The blanks have to be gone from the stored line as well as from the record, or the profile would
// hold a different directory from the one that was checked.
TEST_F(ConfigDialogTest, ADirectoryTypedWithBlanksIsStoredWithoutThemAndReadsBackTheSame)
{
    MakeDirectory(u8"pics");
    MakeFile(u8"pics/a.bmp");
    Configure({[](DialogDriver& d) {
        SetDlgItemText(GetActiveWindow(), IDC_PICTURE_DIR, "  \\windows\\pics ");
        // Set after the text, as the field's own notification touches the record.
        dialogSettings.sceneId = PictureShow;
        d.Key(VK_RETURN);
    }});
    EXPECT_EQ(SettingsLines(), Written(crab, "0", "1", "\\windows\\pics\\"));
    SaverSettings readBack{};
    LoadSettings(ProfileOnly, HWND(), &readBack);
    EXPECT_STREQ(readBack.pictureDir, "\\windows\\pics\\");
}

// The saver's hook passes each message of the dialog that it does not take
// on down the chain, to this one: the keys pressed that arrive here are the
// ones the dialog's controls get.
std::vector<WPARAM> keysPassedOn;
// The hook that was in place before this one; DefHookProc needs it to pass messages further down
// the chain.
HOOKPROC belowSaverHook;

LRESULT BelowSaverHook(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    // The code is tested first, because only for a dialog's message is lParam relied on to point
    // to a MSG.
    if (code == MSGF_DIALOGBOX && msg->message == WM_KEYDOWN)
        keysPassedOn.push_back(msg->wParam);
    return DefHookProc(code, wParam, lParam, &belowSaverHook);
}

// Gives each control the focus in turn and presses F1, then opens help once more by its command.
// The hook below the saver's records which keys get through.
TEST_F(ConfigDialogTest, F1OnAnyControlOpensItsHelpTopicAndNeverReachesTheControl)
{
    // With protection stored as on, the password button is enabled and can take the focus like the
    // others.
    WriteSetting("PWProtected", "1");
    const std::string before = ProfileBytes();
    keysPassedOn.clear();
    // Installed before the dialog starts, so that the saver's hook is put above it and this one
    // sees only what that hook passes on.
    belowSaverHook = SetWindowsHook(WH_MSGFILTER, BelowSaverHook);
    const int controls[] = {IDC_SCENE_LIST, IDOK, IDCANCEL, IDC_SOUND, IDC_SET_PASSWORD, IDC_PROTECT};
    HWND dialog, help;
    std::vector<std::string> shown;
    std::vector<int> focusAfter;
    // Run while help is the active window. It notes the window and its title, so that later steps
    // can check that it closed.
    auto helpUp = [&] {
        help = GetActiveWindow();
        EXPECT_NE(help, dialog) << "the help window comes up beside the dialog";
        EXPECT_TRUE(IsWindowVisible(help));
        EXPECT_NE(settingsHelpOpened, 0);
        shown.push_back(TextOf(help));
    };
    DialogDriver driver(backend());
    for (int id : controls) {
        driver.Then([&, id] {
            dialog = GetActiveWindow();
            SetFocus(GetDlgItem(dialog, id));
            driver.Key(VK_F1);
        });
        driver.Then([&] {
            helpUp();
            driver.Key(VK_ESCAPE);  // closes the help window
        });
        driver.Then([&] {
            EXPECT_FALSE(IsWindow(help));
            EXPECT_EQ(GetActiveWindow(), dialog);
            // Help must give the focus back to the control that F1 was pressed on; the list of ids
            // is compared with `controls` at the end.
            focusAfter.push_back(GetDlgCtrlID(GetFocus()));
            // One ordinary key for each control. The final count shows that the hook does receive
            // keys, without which finding no F1 would prove nothing.
            driver.Key(VK_SHIFT);
        });
    }
    // The other way to help, by command and without F1. It makes one title more than there are
    // controls: 6 + 1 = 7.
    driver.Then([&] { PostMessage(dialog, WM_COMMAND, IDC_HELP_COMMAND, 0); });
    driver.Then([&] {
        helpUp();
        // Cancels with the help window still open, so the dialog itself has to close it.
        driver.Click(GetDlgItem(dialog, IDCANCEL));
    });
    EXPECT_EQ(DialogTest::Configure(), 1);
    // Removed before the checks, so that a failure cannot leave the hook in place for later tests.
    UnhookWindowsHook(WH_MSGFILTER, BelowSaverHook);

    EXPECT_FALSE(IsWindow(help)) << "closed with the dialog";
    EXPECT_EQ(shown, std::vector<std::string>(std::size(controls) + 1, "ソラネ ヘルプ"));
    EXPECT_EQ(focusAfter, std::vector<int>(std::begin(controls), std::end(controls)));
    EXPECT_EQ(std::count(keysPassedOn.begin(), keysPassedOn.end(), VK_F1), 0) << "F1 taken";
    EXPECT_EQ(std::size_t(std::count(keysPassedOn.begin(), keysPassedOn.end(), VK_SHIFT)), std::size(controls))
        << "the other keys passed on";
    EXPECT_EQ(ProfileBytes(), before);
}

// Help that cannot open is told, and the dialog then leaves alone a help
// window that it did not open.
TEST_F(ConfigDialogTest, HelpThatCannotOpenIsToldAndAskedToQuitByNoOne)
{
    HWND dialog, help;
    std::vector<ShownBox> boxes;
    DialogDriver driver(backend());
    driver.Then([&] {
        dialog = GetActiveWindow();
        // Points the dialog at a help file that does not exist, so that F1 fails.
        lstrcpy(helpFile, "nohelp.hlp");
        driver.Key(VK_F1);
    });
    driver.Then(driver.AnswerBox(dialog, boxes));
    driver.Then([&] {
        EXPECT_EQ(settingsHelpOpened, 0);
        lstrcpy(helpFile, "control.hlp");
        // Opens help from the test itself, so settingsHelpOpened stays 0 although a help window is
        // up; the dialog must go by that flag when it closes.
        ASSERT_TRUE(WinHelp(dialog, helpFile, HELP_CONTEXT, settingsHelpContext));  // not the dialog's doing
        help = GetActiveWindow();
        driver.Click(GetDlgItem(dialog, IDCANCEL));
    });
    EXPECT_EQ(DialogTest::Configure(), 1);
    const ShownBox noMemory{"ソラネ",
                            "ヘルプを起動するのに必要なメモリが足りません。."
                            "\n\nいくつかのWindowsアプリケーションを終了して、やり直してください。"};
    EXPECT_EQ(boxes, std::vector<ShownBox>{noMemory});
    EXPECT_TRUE(IsWindow(help)) << "no quit request from a dialog whose help did not open";
    // The dialog rightly left this window open, so the test that opened it closes it.
    WinHelp(HWND(), helpFile, HELP_QUIT, 0);
}

// The topic the dialog asks for is the one on the dialog, in the help file
// that the module carries.
TEST_F(ConfigDialogTest, TheHelpTopicOnTheSettingsIsInTheModulesHelpFile)
{
    // Reads the file from the loaded module and looks the topic up by the same number that the
    // dialog passes to help, so a renumbered topic or a missing file fails here.
    auto file = plat::dialogs::LoadHelpFile(instance(), "control.hlp");
    ASSERT_TRUE(file);
    const plat::dialogs::HelpTopic* topic = file->topic(settingsHelpContext);
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->title, "ソラネの設定");
}

}  // namespace
