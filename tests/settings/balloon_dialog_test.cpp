// The balloon settings dialog on the settings dialog's record.
#include "settings/balloon_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "settings/config_dialog.h"
#include "settings/load_settings.h"
#include "tests/settings/dialog_fixture.h"
#include "tests/settings/write_faults.h"

namespace {

using sorane::testing::Checked;
using sorane::testing::DialogDriver;
using sorane::testing::ShownBox;
using sorane::testing::TextOf;

using BalloonDialogTest = DialogTest;

// Looks in the window that is active when it is called, so a step finds the controls of the dialog
// in front.
HWND Item(int id)
{
    return GetDlgItem(GetActiveWindow(), id);
}

// The dialog replaces a speed outside 1 to 3 in the record itself as it opens: 7, 0 and -1 become
// 2, and Cancel doesn't bring the old number back. The sound is left as it was.
TEST_F(BalloonDialogTest, OpensWithTheRecordsSpeedAndSoundAndCancelWritesNothing)
{
    const struct {
        short speed;
        short sound;
        int checked;       // the radio button that shows checked
        short speedAfter;  // in the record, also after Cancel
    } cases[] = {
        {1, 1, IDC_SLOW, 1},   {2, 0, IDC_NORMAL, 2}, {3, 1, IDC_FAST, 3},
        {7, 1, IDC_NORMAL, 2}, {0, 0, IDC_NORMAL, 2}, {-1, 1, IDC_NORMAL, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        dialogSettings.balloonSpeed = c.speed;
        dialogSettings.soundOn = c.sound;
        DialogDriver driver(backend());
        // The steps are queued before RunDialog, which returns only once the dialog has closed,
        // and are played while it waits for input.
        driver.Then([&] {
            EXPECT_EQ(TextOf(GetActiveWindow()), "Balloonの設定");
            for (int id : {IDC_SLOW, IDC_NORMAL, IDC_FAST})
                EXPECT_EQ(Checked(Item(id)), id == c.checked) << id;
            EXPECT_EQ(Checked(Item(IDC_BURST_SOUND)), c.sound != 0);
            EXPECT_EQ(dialogSettings.balloonSpeed, c.speedAfter);
            // These clicks change the controls alone; record and file must still be unchanged
            // after Escape, which comes in a step of its own so that the clicks are handled first.
            driver.Click(Item(IDC_FAST));
            driver.Click(Item(IDC_BURST_SOUND));
        });
        driver.Then([&] { driver.Key(VK_ESCAPE); });
        // The result is 1 after Cancel as it is after OK, so the outcome has to be read from the
        // record and the file.
        EXPECT_EQ(RunDialog(IDD_BALLOON_SETTINGS, BalloonDialogProc), 1);
        // A step that didn't run would also skip its expectations, so the queue has to be empty.
        EXPECT_EQ(driver.StepsLeft(), 0u);
        EXPECT_EQ(dialogSettings.balloonSpeed, c.speedAfter);
        EXPECT_EQ(dialogSettings.soundOn, c.sound);
        EXPECT_FALSE(ProfileExists());
    }
}

TEST_F(BalloonDialogTest, OkWritesTheSpeedThenTheSound)
{
    const struct {
        const char* what;
        std::function<void(DialogDriver&)> choose;
        short speed;
        short sound;
    } cases[] = {
        {"slow clicked, sound kept", [](DialogDriver& d) { d.Click(Item(IDC_SLOW)); }, 1, 1},
        {"fast clicked, sound cleared",
         [](DialogDriver& d) {
             d.Click(Item(IDC_FAST));
             d.Click(Item(IDC_BURST_SOUND));
         },
         3, 0},
        {"normal kept", [](DialogDriver&) {}, 2, 1},
        {"the sound cleared with Alt+S", [](DialogDriver& d) { d.Key('S', false, true); }, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture has set up the first row already; the later rows need the restart so that
        // what the row before them wrote doesn't count.
        if (&c != &cases[0])
            Restart();
        dialogSettings.balloonSpeed = 2;
        dialogSettings.soundOn = 1;
        DialogDriver driver(backend());
        driver.Then([&] { c.choose(driver); });
        driver.Then([&] { driver.Key(VK_RETURN); });
        EXPECT_EQ(RunDialog(IDD_BALLOON_SETTINGS, BalloonDialogProc), 1);
        EXPECT_EQ(driver.StepsLeft(), 0u);
        EXPECT_EQ(dialogSettings.balloonSpeed, c.speed);
        EXPECT_EQ(dialogSettings.soundOn, c.sound);
        // Both lines are expected even when nothing was touched, and their order is compared too:
        // the row that keeps everything gives speed 2, then sound 1.
        const std::vector<std::string> written{std::string(balloonSpeedKey) + "=" + std::to_string(c.speed),
                                               std::string(soundKey) + "=" + std::to_string(c.sound)};
        EXPECT_EQ(SettingsLines(), written) << "the speed, then the sound";
    }
}

// The record takes the new values only once they are stored, so that the
// settings dialog's sound box never shows what the file does not hold.
TEST_F(BalloonDialogTest, AWriteThatFailsIsToldAndTheRecordKeepsItsValues)
{
    const struct {
        const char* what;
        bool mended;  // the fault removed and OK again, or Escape
        short speed;
        short sound;
        std::vector<std::string> lines;
    } cases[] = {
        {"then OK once it is gone", true, 3, 0, {std::string(balloonSpeedKey) + "=3", std::string(soundKey) + "=0"}},
        {"then Escape", false, 2, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases[0])
            Restart();
        dialogSettings.balloonSpeed = 2;
        dialogSettings.soundOn = 1;
        BrokenWrites broken(windowsDirectory(), WriteFault::ProfileIsFolder);
        // Taken with the fault already in place, so the later comparison shows only what the
        // failed OK changed.
        const auto before = TreeOf(windowsDirectory());
        HWND dialog;
        std::vector<ShownBox> boxes;
        DialogDriver driver(backend());
        driver.Then([&] {
            dialog = GetActiveWindow();
            driver.Click(Item(IDC_FAST));
            driver.Click(Item(IDC_BURST_SOUND));
            driver.Key(VK_RETURN);
        });
        // OK has opened a box on top of the dialog; this step notes it in boxes and closes it, so
        // that the next step finds the dialog active again.
        driver.Then(driver.AnswerBox(dialog, boxes));
        driver.Then([&] {
            const ShownBox notStored{"ソラネ設定", broken.BoxText("設定を保存できませんでした。"), true};
            EXPECT_EQ(boxes, std::vector<ShownBox>{notStored});
            EXPECT_EQ(GetActiveWindow(), dialog);
            EXPECT_TRUE(Checked(Item(IDC_FAST)));
            EXPECT_FALSE(Checked(Item(IDC_BURST_SOUND)));
            EXPECT_EQ(dialogSettings.balloonSpeed, 2);
            EXPECT_EQ(dialogSettings.soundOn, 1);
            EXPECT_EQ(TreeOf(windowsDirectory()), before);
            if (c.mended)
                broken.Mend();
            // With the fault gone, a second OK stores the same choice, 3 and 0. Escape leaves 2
            // and 1, as the failed attempt put nothing into the record.
            driver.Key(c.mended ? VK_RETURN : VK_ESCAPE);
        });
        EXPECT_EQ(RunDialog(IDD_BALLOON_SETTINGS, BalloonDialogProc), 1);
        EXPECT_EQ(driver.StepsLeft(), 0u);
        EXPECT_EQ(dialogSettings.balloonSpeed, c.speed);
        EXPECT_EQ(dialogSettings.soundOn, c.sound);
        EXPECT_EQ(SettingsLines(), c.lines);
    }
}

}  // namespace
