// The system menu: GetSystemMenu and EnableMenuItem, a greyed Close however
// the user asks for it, and the menu on the screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/dialogs/dialog_fixture.h"
#include "tests/support/recording_window.h"

namespace dialog_test {

namespace {

using ::testing::Contains;
using ::testing::Not;
using ::testing::Pair;

// Helpers that find and click the system menu by its place on the screen. They work only while a
// dialog is running.
class SystemMenu : public DialogTest {
protected:
    POINT MenuBox() {
        RECT r;
        GetWindowRect(dialog, &r);
        return {short(r.left + 4 + 8), short(r.top + 4 + 8)};  // inside the frame, at the caption's left
    }
    // The menu on the screen: the top window, owned by the dialog.
    HWND Popup() {
        // The menu is recognised by its owner. With no menu open the top window is another one,
        // and the null result tells tests that the menu is closed.
        HWND top = GetWindow(GetDesktopWindow(), GW_CHILD);
        return GetWindow(top, GW_OWNER) == dialog ? top : HWND();
    }
    void ClickItem(int index) {
        RECT r;
        GetWindowRect(Popup(), &r);
        // Rows are 20 pixels high below a one-pixel border, and the click goes to a row's middle:
        // item 1 is at 1 + 20 + 10 = 31 from the top. The menu has to be open.
        Click(r.left + 20, r.top + 1 + 20 * index + 10);
    }
};

TEST_F(SystemMenu, EnableMenuItemGivesThePreviousStateAndRevertingRestoresTheMenu) {
    sorane::testing::RecordingWindows windows;
    HWND plain = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    EXPECT_EQ(GetSystemMenu(plain, FALSE), HMENU()) << "no system menu without WS_SYSMENU";
    Run(kSampler, {[&] {
            EndDialog(dialog, 0);
            HMENU menu = GetSystemMenu(dialog, FALSE);
            ASSERT_TRUE(menu);
            EXPECT_EQ(GetSystemMenu(dialog, FALSE), menu) << "the same copy until reverted";
            EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_GRAYED | MF_DISABLED), BOOL(MF_ENABLED));
            // The result is the state before the call, so it still shows both flags set by the
            // line above.
            EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_ENABLED), BOOL(MF_GRAYED | MF_DISABLED));
            EXPECT_EQ(EnableMenuItem(menu, SC_TASKLIST, MF_GRAYED), -1) << "no such item";
            // Greys Close once more, so that the revert below has a change to undo.
            EnableMenuItem(menu, SC_CLOSE, MF_GRAYED);
            EXPECT_EQ(GetSystemMenu(dialog, TRUE), HMENU());
            EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_GRAYED), -1) << "the old copy is gone";
            // A fresh copy reports Close as enabled although the old copy had it greyed, which
            // proves that the revert restored the menu.
            EXPECT_EQ(EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_ENABLED), BOOL(MF_ENABLED));
        }});
    DestroyWindow(plain);
}

// One way to ask for closing. Its actions are separate steps because a menu opened by one has to
// be on the screen before the next can use it.
struct CloseCase {
    const char* how;
    std::vector<std::function<void()>> steps;
};

TEST_F(SystemMenu, AGreyedCloseDoesNothingHoweverItIsChosen) {
    // The place is worked out when the step runs, since the dialog and its position do not exist
    // while the table is built.
    auto onBox = [this] {
        POINT box = MenuBox();
        Click(box.x, box.y);
    };
    const CloseCase cases[] = {
        {"Alt+F4", {[this] { Alt(VK_F4); }}},
        {"the close command", {[this] { PostMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }}},
        {"the desktop's close", {[this] {
             plat::InputEvent close;
             close.kind = plat::InputEvent::Kind::CloseRequest;
             close.window = dialog.value;
             backend().pushInputNow(close);
         }}},
        {"a double click on the system-menu box", {onBox, onBox}},
        {"the menu's item, by its mnemonic", {[this] { Alt(VK_SPACE); }, [this] { Key('C', "c"); }}},
        {"the menu's item, clicked", {onBox, [this] { ClickItem(1); }}},
    };
    for (const CloseCase& c : cases) {
        // Each way runs twice. The run that is not greyed shows that the way closes the dialog at
        // all; without it the greyed run could pass because the input never arrived.
        for (bool greyed : {true, false}) {
            got.clear();
            handler = [&](HWND d, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
                // Greyed during the initialisation, so it is in force before the first step asks
                // for the close.
                if (m == WM_INITDIALOG && greyed)
                    EnableMenuItem(GetSystemMenu(d, FALSE), SC_CLOSE, MF_GRAYED | MF_DISABLED);
                return std::nullopt;
            };
            std::vector<Step> steps(c.steps.begin(), c.steps.end());
            if (greyed) {
                // A greyed item leaves the menu open: Escape closes it.
                steps.push_back([&] {
                    if (Popup()) Key(VK_ESCAPE);
                });
                // A greyed Close leaves the dialog running, so the test has to end it, after the
                // menu is gone. In the other run no step does so: the close itself must end the
                // dialog.
                steps.push_back([&] { EndDialog(dialog, 0); });
            }
            Run(kSampler, steps);
            if (greyed) {
                // A close reaches the dialog as the command of its Cancel button, so that pair in
                // the record is the sign of it.
                EXPECT_THAT(Commands(), Not(Contains(Pair(IDCANCEL, BN_CLICKED)))) << c.how;
            } else {
                EXPECT_THAT(Commands(), Contains(Pair(IDCANCEL, BN_CLICKED))) << c.how << " closes when not greyed";
            }
        }
    }
}

TEST_F(SystemMenu, TheMenuOpensUnderTheBoxAndMoveLetsTheWindowFollowTheMouse) {
    // Lives outside the steps, because one step stores the frame before the move and the last one
    // compares with it.
    RECT before{};
    Run(kSampler, {[&] {
                       POINT box = MenuBox();
                       Click(box.x, box.y);
                   },
                   [&] {
                       ASSERT_TRUE(Popup());
                       EXPECT_EQ(GetActiveWindow(), dialog) << "the menu never takes the activation";
                       RECT menu, frame;
                       GetWindowRect(Popup(), &menu);
                       GetWindowRect(dialog, &frame);
                       EXPECT_EQ(menu.left, frame.left);
                       // The menu's top lies below the frame of 4 pixels and the caption of 20,
                       // level with the dialog's left edge.
                       EXPECT_EQ(menu.top, frame.top + 4 + 20);
                       before = frame;
                       ClickItem(0);  // 移動
                   },
                   [&] {
                       EXPECT_FALSE(Popup());
                       POINT cursor;
                       GetCursorPos(&cursor);
                       // The move is given relative to the cursor's present place, as only the
                       // distance counts. No button is held: after choosing 移動 the window follows
                       // the bare mouse.
                       MoveMouse(cursor.x + 30, cursor.y + 10);
                   },
                   [&] {
                       POINT cursor;
                       GetCursorPos(&cursor);
                       // A click without further movement ends the move and leaves the window
                       // where it is, so the offset is exactly the 30 and 10 of the step before.
                       Click(cursor.x, cursor.y);
                   },
                   [&] {
                       EndDialog(dialog, 0);
                       RECT after;
                       GetWindowRect(dialog, &after);
                       EXPECT_EQ(std::pair(after.left - before.left, after.top - before.top), std::pair(30, 10));
                   }});
}

}  // namespace

}  // namespace dialog_test
