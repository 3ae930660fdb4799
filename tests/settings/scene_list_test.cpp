// LoadSettings in the two modes of the settings dialog, on a scene list of
// the dialog's kind: a sorted drop-down list, IDC_SCENE_LIST.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialogs/control_classes.h"
#include "platform/dialogs/dialogs.h"
#include "settings/load_settings.h"
#include "settings/scene_table.h"
#include "tests/host/saver_fixture.h"
#include "tests/settings/listed_scenes.h"

namespace {

using sorane::testing::ListedScenes;

// Gives LoadSettings a parent window with a real combo box as its child, found by control id as in
// the dialog. The number fields start at 77, so a field that still holds 77 after a call was left
// alone.
class SceneListTest : public SaverTest {
protected:
    void SetUp() override
    {
        SaverTest::SetUp();
        WNDCLASS plain{};
        plain.lpfnWndProc = DefWindowProc;  // a window that does what any window does
        plain.hInstance = instance();
        plain.lpszClassName = "SceneListTestDialog";
        ASSERT_TRUE(RegisterClass(&plain));
        // The layer registers its control classes with the first dialog.
        plat::dialogs::EnsureControlClasses();
        // The parent has to exist before the combo box, which is created as its child and reached
        // through it.
        dialog = CreateWindow("SceneListTestDialog", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND(), HMENU(),
                              instance(), nullptr);
        CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 10, 10, 208, 134,
                     dialog, HMENU(WORD(IDC_SCENE_LIST)), instance(), nullptr);
        settings.sceneId = 77;
        settings.tickInterval = 77;
        settings.balloonSpeed = 77;
    }

    void TearDown() override
    {
        // Takes the combo box down with its parent, before the base fixture ends.
        DestroyWindow(dialog);
        SaverTest::TearDown();
    }

    LRESULT List(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendDlgItemMessage(dialog, IDC_SCENE_LIST, message, wParam, lParam);
    }

    // CB_GETLBTEXT is given no buffer size, so a name must fit in 63 bytes and the terminator. The
    // buffer starts zeroed: if nothing is copied, the result is empty.
    std::string Item(LRESULT index)
    {
        char text[64] = {};
        List(CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
        return text;
    }

    HWND dialog;
    SaverSettings settings{};
};

TEST_F(SceneListTest, FillSceneListOffersTheRowsAndSelectsTheStoredNameByPrefix)
{
    // A stored name need only begin a row's name: "闇夜" selects "闇夜のうちあげ花火". "Starfield" begins
    // none of them, so the first item of the sorted list is expected.
    const struct {
        const char* stored;  // null: no profile
        const char* selected;
    } cases[] = {
        {nullptr, "カニとり合戦"},        {"闇夜のうちあげ花火", "闇夜のうちあげ花火"},
        {"闇夜", "闇夜のうちあげ花火"},   {"カニ", "カニとり合戦"},
        {"ふうせん", "ふうせんふわふわ"}, {"ろくろ", "ろくろ回し"},
        {"Starfield", nullptr},  // item 0 of the sorted list, not row 0
    };
    const std::vector<std::string> listed = ListedScenes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no profile");
        Restart();
        if (c.stored)
            WriteSetting(sceneNameKey, c.stored);
        LoadSettings(FillSceneList, dialog, &settings);
        // Fatal, because the loop below asks for the text of exactly this many items.
        ASSERT_EQ(List(CB_GETCOUNT), sceneTableRows);
        std::vector<std::string> items;
        for (int i = 0; i < sceneTableRows; ++i)
            items.push_back(Item(i));
        EXPECT_EQ(items, listed) << "every row, sorted";
        // Sorted by their Shift-JIS bytes: hiragana, katakana, kanji.
        const char* const inOrder[] = {"くるくる日本列島", "ふうせんふわふわ", "ろくろ回し",
                                       "カニとり合戦",     "ビットマップ劇場", "闇夜のうちあげ花火"};
        // The search for each name starts where the last one was found, so a name standing before
        // its predecessor is not met. Other rows may lie in between. After a miss `at` is the end,
        // and the names that follow fail too.
        auto at = items.begin();
        for (const char* name : inOrder) {
            at = std::find(at, items.end(), name);
            EXPECT_NE(at, items.end()) << name << " missing or out of order";
        }
        EXPECT_EQ(Item(List(CB_GETCURSEL)), c.selected ? c.selected : listed.front());
        EXPECT_EQ(settings.sceneId, 0) << "until the choice is taken";
        EXPECT_EQ(settings.tickInterval, 77);
        // The name stays as stored and is not completed: with "闇夜" in the profile it is still
        // "闇夜", though the list shows the full name.
        EXPECT_EQ(std::string(settings.sceneName), c.stored ? c.stored : "カニとり合戦");
    }
}

TEST_F(SceneListTest, TakeSceneChoiceTakesTheSelectedItemOrElseTheStoredName)
{
    const struct {
        const char* stored;
        const char* selected;  // null: none
        const char* name;
        short sceneId;
        short balloonSpeed = 77;  // read only for the balloons
    } cases[] = {
        {"カニとり合戦", "闇夜のうちあげ花火", "闇夜のうちあげ花火", Fireworks},
        {"闇夜のうちあげ花火", "カニとり合戦", "カニとり合戦", CrabBattle},
        {"カニとり合戦", "ろくろ回し", "ろくろ回し", SpinningCurve},
        {"ろくろ回し", "くるくる日本列島", "くるくる日本列島", TumblingIslands},
        {"カニとり合戦", "ふうせんふわふわ", "ふうせんふわふわ", Balloons, 2},
        {"カニとり合戦", "ビットマップ劇場", "ビットマップ劇場", PictureShow},
        {"闇夜のうちあげ花火", nullptr, "闇夜のうちあげ花火", Fireworks},
        {"Starfield", nullptr, "Starfield", CrabBattle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << ", selected " << (c.selected ? c.selected : "none"));
        Restart();
        WriteSetting(sceneNameKey, c.stored);
        LoadSettings(FillSceneList, dialog, &settings);
        // WPARAM(-1) makes CB_FINDSTRING search from the top of the list. With no name to select,
        // selection is -1, which makes CB_SETCURSEL clear the selection.
        LRESULT selection = c.selected ? List(CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(c.selected)) : -1;
        // CB_ERR is -1 as well, so it counts as a failure only when a name was looked for.
        ASSERT_TRUE(!c.selected || selection != CB_ERR);
        List(CB_SETCURSEL, WPARAM(selection));
        // The second call reads the choice from the list that the first one filled, so the two
        // modes must run in this order.
        LoadSettings(TakeSceneChoice, dialog, &settings);
        EXPECT_EQ(std::string(settings.sceneName), c.name);
        // For "Starfield" with nothing selected the name is kept although no row has it, and the
        // scene falls back to CrabBattle.
        EXPECT_EQ(settings.sceneId, c.sceneId);
        EXPECT_EQ(settings.tickInterval, 50);
        EXPECT_EQ(settings.balloonSpeed, c.balloonSpeed);
    }
}

}  // namespace
