// The dialog's keyboard: tab stops, groups, the default button, Enter and
// Escape, mnemonics, WM_NEXTDLGCTL and the keys that switch away.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/dialogs/dialog_fixture.h"
#include "tests/support/recording_window.h"

namespace dialog_test {

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Pair;

// Splits WM_INITDIALOG in two: the handler prepares the radio group, then calls `setup`, which a
// test replaces before Run to prepare its own case. A test that replaces `handler` instead loses
// both the checked button and the recording of commands, and gets the base fixture's defaults
// back.
class DialogKeys : public DialogTest {
protected:
    // The sampler with "普通" checked, so its group has a tab stop.
    void SetUp() override {
        DialogTest::SetUp();
        setup = [](HWND) {};
        // Commands are only recorded: each test ends its dialog itself.
        handler = [this](HWND d, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
            // TRUE keeps the base procedure from ending the dialog on IDOK and IDCANCEL, so
            // controls can still be examined after the command. Each test using this handler must
            // call EndDialog.
            if (m == WM_COMMAND) return TRUE;
            if (m != WM_INITDIALOG) return std::nullopt;
            CheckRadioButton(d, kSlow, kFast, kNormal);
            // Read before `setup` runs, to compare with afterwards. If nothing moved, the answer
            // is TRUE and the dialog manager puts the focus on the first tab stop, kName.
            HWND focus = GetFocus();
            setup(d);
            return GetFocus() == focus;  // a setup that moved the focus keeps it there
        };
    }

    int FocusId() const { return GetDlgCtrlID(GetFocus()); }

    std::function<void(HWND)> setup;
};

TEST_F(DialogKeys, TabAndShiftTabVisitTheTabStopsInOrderSkippingDisabledOnes) {
    // The focus starts on kName, so that comes last, after a full round. The radio group has one
    // entry, its checked button kNormal, and kDisabled has none.
    const std::vector<int> forward = {kSecret, kScene, kSound, kManual, kNormal, IDOK, IDCANCEL, kWarn, kName};
    std::vector<int> seen, back;
    std::vector<Step> steps;
    // A key takes effect after its step, so each step records where the previous key led and then
    // presses the next. The first step has nothing to record. `i` is captured by value because the
    // steps run when this loop is long over.
    for (std::size_t i = 0; i < forward.size(); ++i)
        steps.push_back([&, i] {
            if (i) seen.push_back(FocusId());
            Key(VK_TAB, "\t");
        });
    for (std::size_t i = 0; i < forward.size(); ++i)
        steps.push_back([&, i] {
            // The first step back still sees the result of the ninth Tab, which belongs to `seen`.
            // The results of Shift+Tab start one step later, and the closing step takes the last
            // one.
            if (i)
                back.push_back(FocusId());
            else
                seen.push_back(FocusId());
            Held({VK_SHIFT}, VK_TAB, "\t");
        });
    steps.push_back([&] {
        back.push_back(FocusId());
        EndDialog(dialog, 0);
    });
    Run(kSampler, steps);
    EXPECT_THAT(seen, ElementsAreArray(forward));
    // Going back from kName leads first to kWarn. The reversed list starts with kName itself, so
    // that is skipped here and added at the end, where the round closes: kWarn, IDCANCEL and so on
    // to kSecret, kName.
    std::vector<int> backward(forward.rbegin() + 1, forward.rend());
    backward.push_back(kName);
    EXPECT_THAT(back, ElementsAreArray(backward));
}

TEST_F(DialogKeys, ArrowsMoveWithinTheGroupAndCheckTheRadioButtonTheyReach) {
    // With TRUE as lParam, wParam is the handle of the control to focus. The group then goes from
    // kNormal down to kFast, right and round to kSlow, and up and round again to kFast.
    Run(kSampler, {[&] { SendMessage(dialog, WM_NEXTDLGCTL, Item(kNormal).value, TRUE); }, [&] { Key(VK_DOWN); },
                   [&] {
                       EXPECT_EQ(FocusId(), kFast);
                       EXPECT_EQ(IsDlgButtonChecked(dialog, kFast), 1u);
                       EXPECT_EQ(IsDlgButtonChecked(dialog, kNormal), 0u);
                       Key(VK_RIGHT);  // round to the group's first
                   },
                   [&] {
                       EXPECT_EQ(FocusId(), kSlow);
                       Key(VK_UP);
                   },
                   [&] {
                       EXPECT_EQ(FocusId(), kFast);
                       EXPECT_EQ(IsDlgButtonChecked(dialog, kSlow), 0u);
                       SendMessage(dialog, WM_NEXTDLGCTL, Item(IDOK).value, TRUE);
                   },
                   [&] { Key(VK_DOWN); },  // among push buttons the disabled one is skipped
                   [&] {
                       EXPECT_EQ(FocusId(), IDCANCEL);
                       EndDialog(dialog, 0);
                   }});
    // Reaching a radio button by arrow also tells the procedure, just as a click on it would.
    EXPECT_THAT(Commands(), Contains(Pair(kFast, BN_CLICKED)));
}

TEST_F(DialogKeys, WithoutAnyGroupTheArrowsGoRoundTheRadioButtonsOnly) {
    // Replaces the fixture's handler, whose radio buttons belong to the sampler. The default
    // procedure is back in force, so the Escape at the end closes the dialog.
    handler = [](HWND d, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG) CheckDlgButton(d, 20, 1);
        return std::nullopt;
    };
    std::vector<int> seen;
    // Records before it presses, so three uses and the last step give four entries: 20, where Tab
    // arrived, then 30, 10 and 20 again. OK and Cancel would show up in the list if the arrows
    // went to them.
    auto down = [&] {
        seen.push_back(FocusId());
        Key(VK_DOWN);
    };
    // Tab goes from OK to Cancel, then to the checked speed.
    Run(kSystemModal, {[&] { Key(VK_TAB, "\t"); }, [&] { Key(VK_TAB, "\t"); }, down, down, down,
                       [&] {
                           seen.push_back(FocusId());
                           EXPECT_EQ(IsDlgButtonChecked(dialog, 20), 1u);
                           // Both states are unsigned, so a sum of 0 means that neither button is
                           // checked.
                           EXPECT_EQ(IsDlgButtonChecked(dialog, 10) + IsDlgButtonChecked(dialog, 30), 0u);
                           Key(VK_ESCAPE);
                       }});
    EXPECT_THAT(seen, ElementsAre(20, 30, 10, 20));
}

struct EnterCase {
    const char* what;
    std::function<void(HWND)> setup;
    int key;
    std::optional<int> command;  // what reaches the procedure, if anything
};

TEST_F(DialogKeys, EnterSendsTheDefaultButtonsCommandAndEscapeCancel) {
    // The expected command shows who wins: a field leaves Enter to the default button, DM_SETDEFID
    // changes which one that is, and a focused push button goes before it. A disabled button gets
    // no command, and no other button steps in for it.
    const EnterCase cases[] = {
        {"Enter in a field", [](HWND) {}, VK_RETURN, IDOK},
        {"Enter after DM_SETDEFID", [](HWND d) { SendMessage(d, DM_SETDEFID, IDCANCEL, 0); }, VK_RETURN, IDCANCEL},
        {"Enter with the default disabled", [](HWND d) { EnableWindow(GetDlgItem(d, IDOK), FALSE); }, VK_RETURN,
         std::nullopt},
        {"Enter on a push button", [](HWND d) { SetFocus(GetDlgItem(d, kWarn)); }, VK_RETURN, kWarn},
        {"Escape", [](HWND) {}, VK_ESCAPE, IDCANCEL},
        {"Escape with Cancel disabled", [](HWND d) { EnableWindow(GetDlgItem(d, IDCANCEL), FALSE); }, VK_ESCAPE,
         std::nullopt},
    };
    for (const EnterCase& c : cases) {
        // The records run on through the whole test, so without this a later case would also count
        // the clicks of the earlier ones.
        got.clear();
        setup = c.setup;
        Run(kSampler, {[&] { Key(c.key); },
                       [&] {
                           // The window is not destroyed until the loop has returned, so the
                           // controls can still be looked up below.
                           EndDialog(dialog, 0);
                           std::vector<HWND> pressed;  // the control each BN_CLICKED names
                           for (const Got& g : got)
                               if (g.message == WM_COMMAND && HIWORD(DWORD(g.lParam)) == BN_CLICKED) {
                                   // The message names its control twice, by handle in the low
                                   // word of lParam and by number in wParam. Both have to mean the
                                   // same control.
                                   EXPECT_EQ(HWND(LOWORD(DWORD(g.lParam))), Item(short(g.wParam))) << c.what;
                                   pressed.push_back(Item(short(g.wParam)));
                               }
                           if (c.command) {
                               EXPECT_THAT(pressed, ElementsAre(Item(*c.command))) << c.what;
                           } else {
                               EXPECT_TRUE(pressed.empty()) << c.what;
                           }
                       }});
    }
}

TEST_F(DialogKeys, DmSetDefIdMovesTheHeavyBorderFromButtonToButton) {
    Run(kSampler, {[&] {
            // The answer packs two things: the button's number in the low word and DC_HASDEFID in
            // the high word as the sign that there is a default button.
            EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), LRESULT(MAKELONG(IDOK, DC_HASDEFID)));
            SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
            EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), LRESULT(MAKELONG(IDCANCEL, DC_HASDEFID)));
            // The low four bits of a button's style hold its kind. Checking both buttons shows
            // that the old default lost its border, not merely that the new one gained it.
            EXPECT_EQ(GetWindowLong(Item(IDOK), GWL_STYLE) & 0x0F, LONG(BS_PUSHBUTTON));
            EXPECT_EQ(GetWindowLong(Item(IDCANCEL), GWL_STYLE) & 0x0F, LONG(BS_DEFPUSHBUTTON));
            EndDialog(dialog, 0);
        }});
}

struct MnemonicCase {
    const char* what;
    int focusFirst;  // where the focus is before; 0: the first tab stop
    int disabled;    // a control disabled before; 0: none
    int key;
    bool alt;   // with Alt, else typed alone
    int focus;  // where the focus is afterwards
    // The one click or text change expected; empty: there must be none. Other notifications are
    // not compared.
    std::optional<std::pair<int, WORD>> command;
    std::optional<int> checked;  // a box checked afterwards
};

// clang-format off
const MnemonicCase kMnemonicCases[] = {
    {"a label names the field after it",             kScene, 0,          'N', true,  kName,   {},                      {}},
    {"a label names a combo box",                    0,      0,          'L', true,  kScene,  {},                      {}},
    {"an automatic check box is checked",            0,      0,          'S', true,  kSound,  {{kSound, BN_CLICKED}},  kSound},
    {"a plain check box only tells",                 0,      0,          'H', true,  kManual, {{kManual, BN_CLICKED}}, {}},
    {"a push button is pressed where the focus is",  0,      0,          'M', true,  kName,   {{kWarn, BN_CLICKED}},   {}},
    {"a group box leads to its checked radio",       0,      0,          'V', true,  kNormal, {},                      kNormal},
    {"a disabled label has none",                    kScene, kNameLabel, 'N', true,  kScene,  {},                      {}},
    {"nor has the label of a disabled field",        kScene, kName,      'N', true,  kScene,  {},                      {}},
    {"alone, where the focus wants no characters",   IDOK,   0,          'S', false, kSound,  {{kSound, BN_CLICKED}},  kSound},
    {"alone in a field, it is typed",                0,      0,          'S', false, kName,   {{kName, EN_CHANGE}},    {}},
};
// clang-format on

TEST_F(DialogKeys, AMnemonicMovesToItsControlOrPressesIt) {
    for (const MnemonicCase& c : kMnemonicCases) {
        setup = [&](HWND d) {
            if (c.disabled) EnableWindow(GetDlgItem(d, c.disabled), FALSE);
            if (c.focusFirst) SetFocus(GetDlgItem(d, c.focusFirst));
            // Done last, so that messages caused by the preparation itself don't count as an
            // effect of the key.
            got.clear();
        };
        Run(kSampler, {[&] {
                           // Alt sends the key without text. Typed alone it carries its lower-case
                           // character, 'S' giving "s", because a field takes the text while a
                           // button leaves the key to the mnemonic search.
                           if (c.alt)
                               Alt(c.key);
                           else
                               Key(c.key, std::string(1, char(c.key - 'A' + 'a')));
                       },
                       [&] {
                           EndDialog(dialog, 0);
                           EXPECT_EQ(FocusId(), c.focus) << c.what;
                           std::vector<std::pair<int, WORD>> commands;
                           // Moving the focus can bring notifications of its own, so the list is
                           // cut down to clicks and text changes before it is compared as a whole.
                           for (auto command : Commands())
                               if (command.second == BN_CLICKED || command.second == EN_CHANGE)
                                   commands.push_back(command);
                           if (c.command) {
                               EXPECT_THAT(commands, ElementsAre(*c.command)) << c.what;
                           } else {
                               EXPECT_TRUE(commands.empty()) << c.what;
                           }
                           if (c.checked) {
                               EXPECT_EQ(IsDlgButtonChecked(dialog, *c.checked), 1u) << c.what;
                           }
                       }});
    }
}

TEST_F(DialogKeys, NextDlgCtlMovesTheFocusAndSelectsAFieldsText) {
    Run(kSampler, {[&] {
            SetDlgItemText(dialog, kName, "abc");
            // With FALSE as lParam, wParam gives the direction: 0 goes to the next tab stop, here
            // from kName to kSecret, and 1 goes back. SendMessage acts at once, so one step can
            // check each move.
            SendMessage(dialog, WM_NEXTDLGCTL, 0, FALSE);
            EXPECT_EQ(FocusId(), kSecret);
            SendMessage(dialog, WM_NEXTDLGCTL, 1, FALSE);
            EXPECT_EQ(FocusId(), kName);
            // The selection's start is in the low word and its end in the high word: 0 and 3 cover
            // the whole of "abc".
            EXPECT_EQ(SendMessage(Item(kName), EM_GETSEL, 0, 0), LRESULT(MAKELONG(0, 3)));
            SendMessage(dialog, WM_NEXTDLGCTL, Item(kWarn).value, TRUE);
            EXPECT_EQ(FocusId(), kWarn);
            EndDialog(dialog, 0);
        }});
}

TEST_F(DialogKeys, SpacePressesTheFocusedButtonAndTogglesTheFocusedCheckBox) {
    Run(kSampler, {[&] { SendMessage(dialog, WM_NEXTDLGCTL, Item(kSound).value, TRUE); }, [&] { Key(VK_SPACE, " "); },
                   [&] {
                       EXPECT_EQ(IsDlgButtonChecked(dialog, kSound), 1u);
                       Key(VK_SPACE, " ");
                   },
                   [&] {
                       EXPECT_EQ(IsDlgButtonChecked(dialog, kSound), 0u);
                       // The focus moves at once while the Space is only queued, so the key finds
                       // OK focused when the loop gets to it.
                       SendMessage(dialog, WM_NEXTDLGCTL, Item(IDOK).value, TRUE);
                       Key(VK_SPACE, " ");
                   },
                   [&] { EndDialog(dialog, 0); }});
    // The handler answers the command without ending the dialog, which is why the last step is
    // still reached and has to end it.
    EXPECT_THAT(Commands(), Contains(Pair(IDOK, BN_CLICKED)));
}

struct SwitchCase {
    const char* what;
    // Takes the fixture as an argument, because the table's functions capture nothing; the input
    // methods they call are public for that.
    std::function<void(DialogTest&)> press;
    WPARAM command;
};

TEST_F(DialogKeys, KeysThatSwitchAwayReachTheProcedureAsSystemCommands) {
    sorane::testing::RecordingWindows windows;
    // Stands clear of the dialog and gives the switching keys a window to go to.
    HWND other = windows.create(WS_POPUP | WS_VISIBLE, 560, 400, 60, 60);
    const SwitchCase cases[] = {
        {"Alt+Tab", [](DialogTest& t) { t.Alt(VK_TAB); }, SC_NEXTWINDOW},
        {"Alt+Esc", [](DialogTest& t) { t.Alt(VK_ESCAPE); }, SC_NEXTWINDOW},
        {"Alt+Shift+Tab",
         [](DialogTest& t) {
             t.Held({VK_MENU, VK_SHIFT}, VK_TAB);
         },
         SC_PREVWINDOW},
        {"Ctrl+Esc", [](DialogTest& t) { t.Held({VK_CONTROL}, VK_ESCAPE); }, SC_TASKLIST},
    };
    for (const SwitchCase& c : cases) {
        // Each key runs twice. Swallowed, the command reaches the procedure and nothing else
        // happens; passed on, the default handling carries it out. The command must be seen
        // exactly once both times.
        for (bool swallow : {true, false}) {
            std::vector<WPARAM> commands;
            handler = [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<BOOL> {
                if (m != WM_SYSCOMMAND) return std::nullopt;
                commands.push_back(w);
                return swallow ? std::optional<BOOL>(TRUE) : std::nullopt;
            };
            Run(kSampler, {[&] { c.press(*this); },
                           [&] {
                               EXPECT_THAT(commands, ElementsAre(c.command)) << c.what;
                               bool switched = GetActiveWindow() == other;
                               // Alt+Tab passed on makes the other window active, and swallowed it
                               // doesn't. SC_TASKLIST is expected to leave the other window
                               // inactive either way.
                               EXPECT_EQ(switched, !swallow && c.command != SC_TASKLIST) << c.what;
                               // Called directly, since after a switch the dialog is no longer
                               // active and would not get a key.
                               EndDialog(dialog, 0);
                           }});
        }
    }
    DestroyWindow(other);
}

}  // namespace

}  // namespace dialog_test
