// LoadSettings in the two modes of the settings dialog, on a scene list of
// the dialog's kind: a sorted drop-down list, IDC_SCENE_LIST.
#include <gtest/gtest.h>

#include <string>

#include "platform/dialogs/control_classes.h"
#include "platform/dialogs/dialogs.h"
#include "settings/load_settings.h"
#include "tests/host/saver_fixture.h"

namespace {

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
        DestroyWindow(dialog);
        SaverTest::TearDown();
    }

    LRESULT List(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendDlgItemMessage(dialog, IDC_SCENE_LIST, message, wParam, lParam);
    }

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
    const struct {
        const char* stored;  // null: no profile
        const char* selected;
    } cases[] = {
        {nullptr, "カニとり合戦"},      {"闇夜のうちあげ花火", "闇夜のうちあげ花火"},
        {"闇夜", "闇夜のうちあげ花火"}, {"カニ", "カニとり合戦"},
        {"Starfield", "カニとり合戦"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no profile");
        Restart();
        if (c.stored)
            WriteSetting(sceneNameKey, c.stored);
        LoadSettings(FillSceneList, dialog, &settings);
        ASSERT_EQ(List(CB_GETCOUNT), 3);
        EXPECT_EQ(Item(0), "カニとり合戦");
        EXPECT_EQ(Item(1), "ビットマップ劇場");
        EXPECT_EQ(Item(2), "闇夜のうちあげ花火");
        EXPECT_EQ(Item(List(CB_GETCURSEL)), c.selected);
        EXPECT_EQ(settings.sceneId, 0) << "until the choice is taken";
        EXPECT_EQ(settings.tickInterval, 77);
        EXPECT_EQ(std::string(settings.sceneName), c.stored ? c.stored : "カニとり合戦");
    }
}

TEST_F(SceneListTest, TakeSceneChoiceTakesTheSelectedItemOrElseTheStoredName)
{
    const struct {
        const char* stored;
        int selection;  // -1: none
        const char* name;
        short sceneId;
    } cases[] = {
        {"カニとり合戦", 2, "闇夜のうちあげ花火", Fireworks},
        {"カニとり合戦", 1, "ビットマップ劇場", PictureShow},
        {"闇夜のうちあげ花火", 0, "カニとり合戦", CrabBattle},
        {"闇夜のうちあげ花火", -1, "闇夜のうちあげ花火", Fireworks},
        {"Starfield", -1, "Starfield", CrabBattle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << ", selection " << c.selection);
        Restart();
        WriteSetting(sceneNameKey, c.stored);
        LoadSettings(FillSceneList, dialog, &settings);
        List(CB_SETCURSEL, WPARAM(c.selection));
        LoadSettings(TakeSceneChoice, dialog, &settings);
        EXPECT_EQ(std::string(settings.sceneName), c.name);
        EXPECT_EQ(settings.sceneId, c.sceneId);
        EXPECT_EQ(settings.tickInterval, 50);
        EXPECT_EQ(settings.balloonSpeed, 77);
    }
}

}  // namespace
