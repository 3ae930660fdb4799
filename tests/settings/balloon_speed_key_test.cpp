// The balloon speed's key as people find it in their files and write it by
// hand: "Balloonのｽﾋﾟｰﾄﾞ", with half-width katakana, spelt out here
// letter by letter rather than taken from the code's constant.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "scenes/scene_catalogue.h"
#include "settings/balloon_dialog.h"
#include "settings/config_dialog.h"
#include "settings/load_settings.h"
#include "tests/settings/dialog_fixture.h"

namespace {

using sorane::testing::DialogDriver;

using BalloonSpeedKeyTest = DialogTest;

TEST_F(BalloonSpeedKeyTest, AHandWrittenSpeedIsReadAndOkRewritesItsLine)
{
    std::ofstream(ProfilePath(), std::ios::binary)
        << "[ScreenSaver.Bomb]\r\nスクリーン設定=ふうせんふわふわ\r\nBalloonのｽﾋﾟｰﾄﾞ=3\r\n";
    SaverSettings settings{};
    LoadSettings(ProfileOnly, HWND(), &settings);
    ASSERT_EQ(settings.sceneId, Balloons);
    EXPECT_EQ(settings.balloonSpeed, 3);

    dialogSettings.balloonSpeed = settings.balloonSpeed;
    dialogSettings.soundOn = 1;
    DialogDriver driver(backend());
    driver.Then([&] { driver.Click(GetDlgItem(GetActiveWindow(), IDC_SLOW)); });
    driver.Then([&] { driver.Key(VK_RETURN); });
    EXPECT_EQ(RunDialog(IDD_BALLOON_SETTINGS, BalloonDialogProc), 1);
    EXPECT_EQ(driver.StepsLeft(), 0u);
    const std::vector<std::string> lines{"スクリーン設定=ふうせんふわふわ", "Balloonのｽﾋﾟｰﾄﾞ=1", "サウンド=1"};
    EXPECT_EQ(SettingsLines(), lines) << "the speed's line changed in place";
}

}  // namespace
