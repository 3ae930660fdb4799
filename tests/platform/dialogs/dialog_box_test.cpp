// Making and running modal dialogs: the template in dialog units, the
// procedure's first answer, the owner, the loop and the message filter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/kernel/dialog_template.h"
#include "platform/kernel/module.h"
#include "tests/platform/dialogs/dialog_fixture.h"
#include "tests/support/recording_window.h"

namespace dialog_test {

namespace {

using sorane::testing::RecordingWindows;
using ::testing::Contains;
using ::testing::Pair;

struct Placed {
    int id;
    RECT rect;  // in the dialog's client area, in pixels
};

// Both corners start in screen coordinates; subtracting the screen position of the dialog's client
// 0, 0 gives a rectangle that doesn't depend on where the dialog stands. A control at screen 244,
// 86 in a dialog whose client area starts at 140, 74 comes out at 104, 12.
RECT RectIn(HWND dialog, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    return {short(r.left - origin.x), short(r.top - origin.y), short(r.right - origin.x), short(r.bottom - origin.y)};
}

class DialogBoxTest : public DialogTest {};

TEST_F(DialogBoxTest, TheTemplateIsLaidOutInDialogUnitsFromTheOwnersClientArea) {
    // Made before the dialog and destroyed after it has ended, because the owner has to exist for
    // the whole run.
    RecordingWindows windows;
    HWND owner = windows.create(WS_POPUP | WS_VISIBLE, 100, 50, 500, 400);
    Run(kSampler, {[&] {
            POINT origin{0, 0};
            ClientToScreen(dialog, &origin);
            // The template's position 20, 12 is in dialog units: doubled and added to the owner's
            // client corner at 100, 50 it gives 140, 74 on the screen. The owner is a popup
            // without a frame, so its client corner is also its window corner.
            EXPECT_EQ(origin.x, 100 + 2 * 20);
            EXPECT_EQ(origin.y, 50 + 2 * 12);
            RECT client;
            GetClientRect(dialog, &client);
            EXPECT_EQ(client.right, 2 * 220);
            EXPECT_EQ(client.bottom, 2 * 132);
            // Two pixels a dialog unit; a closed combo box is one field high, an icon its own size.
            const Placed expected[] = {
                {kName, {104, 12, 304, 36}}, {kScene, {104, 76, 304, 100}}, {kIcon, {224, 156, 256, 188}},
                {IDOK, {328, 12, 424, 40}},  {kSlow, {36, 164, 156, 184}},
            };
            for (const Placed& p : expected) {
                RECT r = RectIn(dialog, Item(p.id));
                EXPECT_EQ(std::tuple(r.left, r.top, r.right, r.bottom),
                          std::tuple(p.rect.left, p.rect.top, p.rect.right, p.rect.bottom))
                    << "control " << p.id;
            }
            // The key is queued, not handled here. The loop turns Escape into IDCANCEL and the
            // fixture's procedure ends the dialog; without it the run would fail as still running
            // after its last step.
            Key(VK_ESCAPE);
        }},
        owner);
    DestroyWindow(owner);
}

TEST_F(DialogBoxTest, WithoutAnOwnerTheTemplateCountsFromTheScreenAndStaysOnIt) {
    struct Case {
        int id;
        POINT client;
    };
    // The large one cannot fit: its frame's top left is the screen's.
    const Case cases[] = {{kSampler, {40, 24}}, {kTooLarge, {4, 24}}};
    for (const Case& c : cases) {
        Run(c.id, {[&] {
                POINT origin{0, 0};
                ClientToScreen(dialog, &origin);
                // The client origin is compared, not the frame's. The large dialog's 4, 24 is
                // therefore the room its frame and caption take when the frame itself starts at 0,
                // 0.
                EXPECT_EQ(std::pair(origin.x, origin.y), std::pair(c.client.x, c.client.y)) << "dialog " << c.id;
                Key(VK_ESCAPE);
            }});
    }
}

TEST_F(DialogBoxTest, DialogBoxGivesEndDialogsValueAndMinusOneWhenTheDialogCannotBeMade) {
    // Answers OK alone; an empty answer passes every other message on to the fixture's default.
    // The value 4711 differs from IDOK, so the result shows that EndDialog's argument came through
    // and not the default's button number.
    handler = [](HWND d, UINT m, WPARAM w, LPARAM) -> std::optional<BOOL> {
        if (m != WM_COMMAND || w != IDOK) return std::nullopt;
        EndDialog(d, 4711);
        return TRUE;
    };
    EXPECT_EQ(Run(kSampler, {[&] { Key(VK_RETURN); }}), 4711);

    // A template whose bytes are cut short, beside ones that do not exist or cannot be made.
    std::vector<unsigned char> bytes = plat::SerializeDialogTemplate({});
    // One byte less is enough: the template can no longer be read to its end, and the call has to
    // report that instead of making a partial dialog.
    bytes.pop_back();
    const plat::ResourceEntry broken[] = {{nullptr, 5, nullptr, 1, bytes.data(), bytes.size()}};
    const plat::ModuleImage brokenImage{"BROKEN", "", broken};
    HINSTANCE brokenModule = plat::LoadModuleImage(brokenImage);
    // Called directly, since Run uses the fixture's own module. No loop starts when the dialog
    // can't be made, so there are no steps to give and the missing procedure is never needed.
    EXPECT_EQ(DialogBox(brokenModule, MAKEINTRESOURCE(1), HWND(), nullptr), -1);
    plat::FreeModuleImage(brokenModule);
    // The -1 can come from DialogBox alone: RunWith starts its result at -2 and leaves that if the
    // loop throws. The empty step lists also mean that no input would end a dialog made by
    // mistake.
    EXPECT_EQ(Run(999, {}), -1);
    EXPECT_EQ(Run(kUnmakeable, {}), -1);
    EXPECT_EQ(DialogBox(HINSTANCE(), MAKEINTRESOURCE(kSampler), HWND(), nullptr), -1);
}

TEST_F(DialogBoxTest, EndDialogInInitDialogEndsItBeforeItIsShown) {
    // The empty answer lets the fixture still return TRUE for WM_INITDIALOG, so the early end is
    // tested together with the usual focus setting.
    handler = [](HWND d, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG) EndDialog(d, 7);
        return std::nullopt;
    };
    EXPECT_EQ(Run(kSampler, {}), 7);
    // The result 7 alone would not tell a dialog that flashed up from one never shown; the count
    // of presented screens does.
    EXPECT_EQ(backend().presentCount(), 0);
}

TEST_F(DialogBoxTest, ANonzeroAnswerToInitDialogGivesTheFirstTabStopTheFocus) {
    struct Case {
        BOOL answer;
        int focusSetByProcedure;
        int expected;
    };
    // TRUE asks the dialog manager to set the focus, FALSE keeps what the procedure did. The third
    // case has both: the procedure moves the focus to kScene, but its TRUE brings it back to
    // kName.
    const Case cases[] = {{TRUE, 0, kName}, {FALSE, kScene, kScene}, {TRUE, kScene, kName}};
    for (const Case& c : cases) {
        handler = [&](HWND d, UINT m, WPARAM w, LPARAM) -> std::optional<BOOL> {
            if (m != WM_INITDIALOG) return std::nullopt;
            EXPECT_EQ(HWND(w), GetDlgItem(d, kName)) << "wParam names the first tab stop";
            // Comes after the check of wParam, which is about the choice made before the procedure
            // changes anything. 0 leaves the focus alone.
            if (c.focusSetByProcedure) SetFocus(GetDlgItem(d, c.focusSetByProcedure));
            return c.answer;
        };
        Run(kSampler, {[&] {
                EXPECT_EQ(GetFocus(), Item(c.expected)) << "answer " << c.answer;
                EXPECT_EQ(GetActiveWindow(), dialog);
                Key(VK_ESCAPE);
            }});
    }
}

TEST_F(DialogBoxTest, TheOwnerIsDisabledWhileTheDialogRunsThenEnabledAndActiveAgain) {
    RecordingWindows windows;
    HWND owner = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    // Asserted, because the check at the end that the owner is active again would mean little if
    // it had not been active to begin with.
    ASSERT_EQ(GetActiveWindow(), owner);
    Run(kSampler,
        {[&] {
             EXPECT_FALSE(IsWindowEnabled(owner));
             EXPECT_EQ(GetActiveWindow(), dialog);
             EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
             // The point is inside the owner, which reaches to 300, 200, and left of the dialog,
             // whose client area starts at x 40. The click is only queued here, so its effect is
             // checked in the next step.
             Click(10, 190);  // a click on the disabled owner changes nothing
         },
         [&] {
             EXPECT_EQ(GetActiveWindow(), dialog);
             Key(VK_ESCAPE);
         }},
        owner);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    // `dialog` still holds the old handle after the run; it must no longer name a window.
    EXPECT_FALSE(IsWindow(dialog));
    DestroyWindow(owner);
}

TEST_F(DialogBoxTest, TimerTicksReachAnotherWindowWhileTheDialogIsUp) {
    RecordingWindows windows;
    HWND saver = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480);
    SetTimer(saver, 200, 50, nullptr);
    plat::InputEvent escape;
    escape.kind = plat::InputEvent::Kind::KeyDown;
    escape.key = VK_ESCAPE;
    // Ticks fall due every 50 ms, at 50, 100 and so on up to 1000, which makes 20. Escape at 1025
    // lies halfway to the next one at 1050, so the count doesn't hang on which of two events at
    // the same moment goes first.
    backend().pushInput(escape, now() + 1025);
    // Without steps the idle handler has nothing to offer, and the scheduled Escape ends the loop.
    // The owner is disabled meanwhile, yet its timer messages must still arrive.
    EXPECT_EQ(Run(kSampler, {}, saver), IDCANCEL);
    EXPECT_EQ(windows.all(WM_TIMER).size(), 20u);
    KillTimer(saver, 200);
    DestroyWindow(saver);
}

TEST_F(DialogBoxTest, AMessageBoxFromTheDialogDisablesItAndGivesItBackTheActivation) {
    int answer = 0;
    // MessageBox doesn't return until its own loop ends, so this handler is still running during
    // the second step. The steps go on there because the idle handler belongs to the backend and
    // not to one loop.
    handler = [&](HWND d, UINT m, WPARAM w, LPARAM) -> std::optional<BOOL> {
        if (m == WM_COMMAND && w == kWarn)
            answer = MessageBox(d, "よろしいですか?", "注意", MB_OK | MB_ICONEXCLAMATION);
        return std::nullopt;
    };
    Run(kSampler, {[&] { Alt('M'); },
                   [&] {
                       HWND box = GetActiveWindow();
                       EXPECT_NE(box, dialog);
                       EXPECT_EQ(GetWindow(box, GW_OWNER), dialog);
                       EXPECT_FALSE(IsWindowEnabled(dialog));
                       Key(VK_RETURN);
                   },
                   [&] {
                       // Reached after the handler has returned: Enter closed the box, and
                       // `answer` was set before the dialog's loop waited again.
                       EXPECT_EQ(answer, IDOK);
                       EXPECT_TRUE(IsWindowEnabled(dialog));
                       EXPECT_EQ(GetActiveWindow(), dialog);
                       EXPECT_EQ(GetFocus(), Item(kName)) << "the focus is where it was";
                       Key(VK_ESCAPE);
                   }});
}

TEST_F(DialogBoxTest, WhileASystemModalDialogIsUpNoOtherWindowCanBeActivated) {
    RecordingWindows windows;
    HWND other = windows.create(WS_POPUP | WS_VISIBLE, 500, 400, 100, 50);
    Run(kSystemModal, {[&] {
                           // A null return means the change was refused. The click that follows,
                           // inside the other window's 500 to 600 by 400 to 450, tries the same by
                           // mouse and is checked in the next step.
                           EXPECT_EQ(SetActiveWindow(other), HWND());
                           EXPECT_EQ(SetFocus(other), HWND());
                           Click(550, 420);
                       },
                       [&] {
                           EXPECT_EQ(GetActiveWindow(), dialog);
                           // Its own message box can.
                           EXPECT_EQ(MessageBox(dialog, "", "", MB_OK), IDOK);
                       },
                       [&] {
                           // Runs while the previous step is still inside its MessageBox call. The
                           // Enter below lets that call return IDOK, and then the last step can
                           // close the dialog itself.
                           HWND box = GetActiveWindow();
                           EXPECT_EQ(GetWindow(box, GW_OWNER), dialog);
                           Key(VK_RETURN);
                       },
                       [&] { Key(VK_ESCAPE); }});
    EXPECT_NE(SetActiveWindow(other), HWND());
    EXPECT_EQ(GetActiveWindow(), other);
    DestroyWindow(other);
}

TEST_F(DialogBoxTest, AProcedureThatHandlesNcActivateKeepsTheActivation) {
    RecordingWindows windows;
    HWND other = windows.create(WS_POPUP | WS_VISIBLE, 500, 400, 100, 50);
    bool refuse = true;
    handler = [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<BOOL> {
        // A wParam of 0 announces that the dialog is about to become inactive. TRUE marks the
        // message as handled, so the default handling that would agree to it doesn't run.
        if (m == WM_NCACTIVATE && w == 0 && refuse) return TRUE;
        return std::nullopt;
    };
    Run(kSampler, {[&] {
                       EXPECT_EQ(SetActiveWindow(other), HWND());
                       Click(550, 420);
                   },
                   [&] {
                       EXPECT_EQ(GetActiveWindow(), dialog);
                       // The same call is refused with the flag set and works once it is cleared,
                       // so the procedure's answer is what made the difference.
                       refuse = false;
                       EXPECT_NE(SetActiveWindow(other), HWND());
                       EXPECT_EQ(GetActiveWindow(), other);
                       // Ended directly, because the other window is now active and an Escape key
                       // would go there.
                       EndDialog(dialog, 0);
                   }});
    DestroyWindow(other);
}

// The filter codes the loops give the message-filter hook.
std::vector<std::tuple<int, UINT, WPARAM>>& Filtered() {
    // The hook is a plain function without a context argument, so its records live in a static.
    // They outlast a test, which is why the test clears them first.
    static std::vector<std::tuple<int, UINT, WPARAM>> seen;
    return seen;
}

// Records key presses alone, since paints, timers and key releases would make the list depend on
// details. A nonzero return stops the message; the code is part of that condition, so Enter still
// closes the message box.
LRESULT RecordingHook(int code, WPARAM, LPARAM lParam) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)
        Filtered().emplace_back(code, msg->message, msg->wParam);
    // Enter in the dialog itself is swallowed.
    return code == MSGF_DIALOGBOX && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN;
}

TEST_F(DialogBoxTest, EachLoopCallsTheMessageFilterWithItsCodeBeforeEveryMessage) {
    Filtered().clear();
    SetWindowsHook(WH_MSGFILTER, RecordingHook);
    handler = [&](HWND d, UINT m, WPARAM w, LPARAM) -> std::optional<BOOL> {
        if (m == WM_COMMAND && w == kWarn) MessageBox(d, "", "", MB_OK);
        return std::nullopt;
    };
    // Six steps give six records, one key each: the dialog's loop sees Alt+M, the box's Enter, the
    // dialog's Alt+Space, the menu's Escape, then the dialog's Enter and Escape. The second Enter
    // is swallowed, so the dialog is still up for the last step.
    Run(kSampler, {[&] { Alt('M'); }, [&] { Key(VK_RETURN); },       // the message box's own loop
                   [&] { Alt(VK_SPACE); }, [&] { Key(VK_ESCAPE); },  // the system menu's
                   [&] { Key(VK_RETURN); }, [&] { Key(VK_ESCAPE); }});
    UnhookWindowsHook(WH_MSGFILTER, RecordingHook);
    EXPECT_THAT(Filtered(), ::testing::ElementsAre(std::tuple(MSGF_DIALOGBOX, WM_SYSKEYDOWN, WPARAM('M')),
                                                   std::tuple(MSGF_MESSAGEBOX, WM_KEYDOWN, WPARAM(VK_RETURN)),
                                                   std::tuple(MSGF_DIALOGBOX, WM_SYSKEYDOWN, WPARAM(VK_SPACE)),
                                                   std::tuple(MSGF_MENU, WM_KEYDOWN, WPARAM(VK_ESCAPE)),
                                                   std::tuple(MSGF_DIALOGBOX, WM_KEYDOWN, WPARAM(VK_RETURN)),
                                                   std::tuple(MSGF_DIALOGBOX, WM_KEYDOWN, WPARAM(VK_ESCAPE))));
    EXPECT_THAT(Commands(), ::testing::Not(Contains(Pair(IDOK, BN_CLICKED)))) << "the hook swallowed Enter";
}

}  // namespace

}  // namespace dialog_test
