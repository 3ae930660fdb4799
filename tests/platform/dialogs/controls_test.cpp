// The mouse on each kind of control, and the buttons' messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/dialogs/control_messages.h"
#include "tests/platform/dialogs/dialog_fixture.h"

namespace dialog_test {

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// Opens the sampler dialog with the Normal radio button checked and only records the commands. A
// control that depends on the program to react to its click therefore stays as it was.
class Controls : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        handler = [](HWND d, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
            if (m == WM_COMMAND) return TRUE;  // recorded only
            // Checks kNormal and clears the others from kSlow to kFast. The cases below count on
            // this starting state.
            if (m == WM_INITDIALOG) CheckRadioButton(d, kSlow, kFast, kNormal);
            return std::nullopt;
        };
    }

    // Keeps the BN_CLICKED notifications, in order, and drops others such as focus changes.
    std::vector<std::pair<int, WORD>> Clicks() const {
        std::vector<std::pair<int, WORD>> out;
        for (auto c : Commands())
            if (c.second == BN_CLICKED) out.push_back(c);
        return out;
    }
};

// One click and what it must lead to. A control of -1 stands for the group box, which is clicked
// by position.
struct ClickCase {
    const char* what;
    int control;
    std::vector<std::pair<int, WORD>> clicks;
    int focus;
    std::vector<std::pair<int, UINT>> checks;  // control, BM_GETCHECK afterwards
};

TEST_F(Controls, AClickOnEachKindOfControl) {
    // The automatic box checks itself, while the plain one reports the click and stays at 0
    // because the handler does nothing about it. A click on the disabled button, the label or the
    // frame sends no command and leaves the focus on kName, where the dialog put it.
    const ClickCase cases[] = {
        {"push button", kWarn, {{kWarn, BN_CLICKED}}, kWarn, {}},
        {"automatic check box", kSound, {{kSound, BN_CLICKED}}, kSound, {{kSound, 1}}},
        {"plain check box", kManual, {{kManual, BN_CLICKED}}, kManual, {{kManual, 0}}},
        {"automatic radio button", kFast, {{kFast, BN_CLICKED}}, kFast, {{kFast, 1}, {kNormal, 0}, {kSlow, 0}}},
        {"disabled button", kDisabled, {}, kName, {}},
        {"label", kNameLabel, {}, kName, {}},
        {"group box", -1, {}, kName, {{kNormal, 1}}},
    };
    for (const ClickCase& c : cases) {
        // All cases run within one test, so the record of the previous dialog is emptied before
        // the next opens.
        got.clear();
        Run(kSampler, {[&] {
                           // The group box's frame at its left edge, where no radio button is.
                           RECT slow;
                           GetWindowRect(Item(kSlow), &slow);
                           if (c.control == -1)
                               Click(slow.left - 8, Middle(Item(kNormal)).y);
                           else
                               ClickOn(Item(c.control));
                       },
                       [&] {
                           EndDialog(dialog, 0);
                           EXPECT_EQ(Clicks(), c.clicks) << c.what;
                           EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focus) << c.what;
                           for (auto [id, check] : c.checks)
                               EXPECT_EQ(IsDlgButtonChecked(dialog, id), check) << c.what << " " << id;
                       }});
    }
}

TEST_F(Controls, AButtonIsPressedOnlyByAReleaseOverIt) {
    Run(kSampler, {[&] { Press(Item(kWarn), 10, 10, true); },
                   [&] {
                       // Read one step after the press, with the mouse button still down over the
                       // control.
                       EXPECT_EQ(SendMessage(Item(kWarn), BM_GETSTATE, 0, 0) & 0x0004, 0x0004) << "pressed look";
                       MoveMouse(5, 5);  // away, still held
                   },
                   [&] {
                       // The button rises when the mouse leaves it, before any release.
                       EXPECT_EQ(SendMessage(Item(kWarn), BM_GETSTATE, 0, 0) & 0x0004, 0) << "raised again";
                       Press(Item(kWarn), 0, 0, false);
                       Press(Item(kWarn), -200, -200, false);
                   },
                   [&] {
                       EXPECT_THAT(Clicks(), IsEmpty());
                       Press(Item(kWarn), 10, 10, true);
                       // Press and release need not hit the same point; both lie over the button,
                       // and together they make exactly one click.
                       Press(Item(kWarn), 12, 12, false);
                   },
                   [&] {
                       EndDialog(dialog, 0);
                       EXPECT_THAT(Clicks(), ElementsAre(Pair(kWarn, BN_CLICKED)));
                   }});
}

TEST_F(Controls, CheckMessagesOnButtonsOfEveryKind) {
    Run(kSampler, {[&] {
            EndDialog(dialog, 0);
            // The plain check box takes its state from the program as readily as the automatic one
            // does, though a click does not change it.
            CheckDlgButton(dialog, kSound, 1);
            CheckDlgButton(dialog, kManual, 1);
            EXPECT_EQ(IsDlgButtonChecked(dialog, kSound), 1u);
            EXPECT_EQ(IsDlgButtonChecked(dialog, kManual), 1u);
            CheckDlgButton(dialog, kSound, 2);  // no third state without BS_3STATE
            EXPECT_EQ(IsDlgButtonChecked(dialog, kSound), 1u);
            CheckDlgButton(dialog, IDOK, 1);
            EXPECT_EQ(IsDlgButtonChecked(dialog, IDOK), 0u) << "a push button is never checked";
            // The checked radio button is its group's tab stop.
            CheckRadioButton(dialog, kSlow, kFast, kSlow);
            // The weights tell the outcomes apart: 1 means slow alone, 2 normal alone and 3 both.
            EXPECT_EQ(IsDlgButtonChecked(dialog, kSlow) + IsDlgButtonChecked(dialog, kNormal) * 2, 1u);
            // WS_TABSTOP moves along with the check, so that Tab enters the group at the checked
            // button.
            EXPECT_TRUE(GetWindowLong(Item(kSlow), GWL_STYLE) & WS_TABSTOP);
            EXPECT_FALSE(GetWindowLong(Item(kNormal), GWL_STYLE) & WS_TABSTOP);
            EXPECT_THAT(Clicks(), IsEmpty()) << "setting a check tells nobody";
        }});
}

TEST_F(Controls, AnIconStaticShowsTheIconItIsGiven) {
    HICON stop = LoadIcon(HINSTANCE(), IDI_HAND);
    Run(kSampler, {[&] {
                       // STM_SETICON returns the icon shown before; 0 means the control had none
                       // yet.
                       EXPECT_EQ(SendDlgItemMessage(dialog, kIcon, STM_SETICON, stop.value, 0), 0);
                       EXPECT_EQ(SendDlgItemMessage(dialog, kIcon, STM_GETICON, 0, 0), stop.value);
                   },
                   [&] {
                       // The pixels are read a step after the icon was set, once the control has
                       // had its chance to paint.
                       EndDialog(dialog, 0);
                       // The stop sign's red disc, white cross in the middle.
                       EXPECT_EQ(PixelOf(Item(kIcon), 16, 4), 0xFF0000u);
                       EXPECT_EQ(PixelOf(Item(kIcon), 15, 15), 0xFFFFFFu);
                   }});
}

}  // namespace

}  // namespace dialog_test
