#include "host/saver_default_proc.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/saver_main.h"
#include "scenes/scene_context.h"
#include "tests/host/saver_fixture.h"

namespace {

// Protection is off in a fresh Windows directory, so every wake closes the
// saver at once: a wake shows as a WM_CLOSE posted to the window.
class WakeTest : public SaverTest {
protected:
    void SetUp() override
    {
        SaverTest::SetUp();
        ASSERT_TRUE(CreateSaverWindow(instance(), HINSTANCE()));
        window = sceneContext.saverWindow;
    }

    void MoveCursor(int x, int y)
    {
        SetCursorPos(x, y);
        SendMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(WORD(x), WORD(y)));
    }

    // Closes posted so far; they are taken off the queue.
    int ClosesPosted()
    {
        int closes = 0;
        MSG msg;
        while (PeekMessage(&msg, window, WM_CLOSE, WM_CLOSE, PM_REMOVE))
            ++closes;
        return closes;
    }

    POINT Cursor()
    {
        POINT p;
        GetCursorPos(&p);
        return p;
    }

    HWND window;
};

TEST_F(WakeTest, FirstMouseMessageOnlyRecordsTheReference)
{
    MoveCursor(300, 200);
    EXPECT_EQ(ClosesPosted(), 0);
    EXPECT_TRUE(mouseSeen);
    EXPECT_EQ(firstCursorPos.x, 300);
    EXPECT_EQ(firstCursorPos.y, 200);
}

TEST_F(WakeTest, MovesOfMoreThanThreePixelsFromTheReferenceWake)
{
    const struct {
        int dx, dy;
        bool wakes;
    } moves[] = {
        {0, 0, false}, {3, 0, false}, {0, 3, false}, {2, 1, false},  {-3, 0, false}, {-1, -2, false},
        {2, 2, true},  {4, 0, true},  {0, -4, true}, {-2, -2, true}, {1, -3, true},  {-40, 25, true},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(testing::Message() << "moved by " << move.dx << ", " << move.dy);
        Restart();
        MoveCursor(100, 100);
        MoveCursor(100 + move.dx, 100 + move.dy);
        EXPECT_EQ(ClosesPosted(), move.wakes ? 1 : 0);
    }
}

TEST_F(WakeTest, SlowDriftWakesOnceItAddsUpToFour)
{
    MoveCursor(100, 100);
    for (POINT step : {POINT{101, 100}, POINT{101, 101}, POINT{102, 101}, POINT{101, 101}, POINT{102, 101}})
        MoveCursor(step.x, step.y);
    EXPECT_EQ(ClosesPosted(), 0);
    MoveCursor(102, 102);
    EXPECT_EQ(ClosesPosted(), 1);
}

TEST_F(WakeTest, DeactivationCountsAsAMouseMove)
{
    for (UINT message : {WM_ACTIVATE, WM_ACTIVATEAPP}) {
        SCOPED_TRACE(message);
        Restart();
        SetCursorPos(50, 60);
        SendMessage(window, message, 1, 0);  // being activated: nothing to watch
        EXPECT_FALSE(mouseSeen);
        SendMessage(window, message, 0, 0);  // before any mouse message: records
        EXPECT_TRUE(mouseSeen);
        EXPECT_EQ(firstCursorPos.x, 50);
        EXPECT_EQ(firstCursorPos.y, 60);
        SendMessage(window, message, 0, 0);  // cursor still at the reference
        EXPECT_EQ(ClosesPosted(), 0);
        SetCursorPos(54, 60);
        SendMessage(window, message, 0, 0);
        EXPECT_EQ(ClosesPosted(), 1);
    }
}

TEST_F(WakeTest, KeysWakeAltF4Included)
{
    const struct {
        UINT message;
        WPARAM key;
        LPARAM flags;
    } keys[] = {
        {WM_KEYDOWN, VK_SHIFT, 0},
        {WM_KEYDOWN, 'A', 0},
        {WM_SYSKEYDOWN, VK_MENU, LPARAM(1) << 29},
        {WM_SYSKEYDOWN, VK_F4, LPARAM(1) << 29},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.key);
        Restart();
        SendMessage(window, key.message, key.key, key.flags | 1);
        EXPECT_EQ(ClosesPosted(), 1);
    }
}

TEST_F(WakeTest, ClickNudgesTheCursorThenWakes)
{
    const int right = screenWidth - 1, bottom = screenHeight - 1;
    const struct {
        UINT button;
        POINT at;
        POINT after;
    } clicks[] = {
        {WM_LBUTTONDOWN, {200, 150}, {201, 149}},
        {WM_RBUTTONDOWN, {0, 0}, {1, -1}},
        {WM_MBUTTONDOWN, {short(right), 40}, {short(right), 39}},
        {WM_LBUTTONDOWN, {short(right), short(bottom)}, {short(right - 1), short(bottom - 1)}},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(testing::Message() << "click at " << click.at.x << ", " << click.at.y);
        Restart();
        SetCursorPos(click.at.x, click.at.y);
        SendMessage(window, click.button, MK_LBUTTON, MAKELPARAM(WORD(click.at.x), WORD(click.at.y)));
        POINT after = Cursor();
        // A move above the top edge stops on it.
        EXPECT_EQ(after.x, click.after.x);
        EXPECT_EQ(after.y, click.after.y < 0 ? 0 : click.after.y);
        EXPECT_EQ(ClosesPosted(), 1);
    }
}

TEST_F(WakeTest, CloseAndScreenSaveCommandsAreDropped)
{
    for (WPARAM command : {SC_CLOSE, SC_SCREENSAVE}) {
        EXPECT_EQ(SendMessage(window, WM_SYSCOMMAND, command, 0), 0);
        EXPECT_EQ(ClosesPosted(), 0);
        EXPECT_TRUE(IsWindow(window));
    }
}

TEST_F(WakeTest, InputDuringAWakeIsDroppedUntilTheWindowIsGone)
{
    SendMessage(window, WM_KEYDOWN, 'A', 1);
    EXPECT_TRUE(wakeActive);
    MoveCursor(10, 10);
    MoveCursor(300, 300);
    EXPECT_EQ(SendMessage(window, WM_KEYDOWN, 'B', 1), 0);
    EXPECT_EQ(SendMessage(window, WM_LBUTTONDOWN, 0, 0), 0);
    EXPECT_EQ(SendMessage(window, WM_SYSKEYDOWN, VK_F4, LPARAM(1) << 29), 0);
    EXPECT_EQ(ClosesPosted(), 1) << "one wake, one close";
    // While waking, the window may be shown as deactivated; before, never.
    EXPECT_NE(SendMessage(window, WM_NCACTIVATE, 0, 0), 0);
}

TEST_F(WakeTest, WindowIsNeverShownAsDeactivatedWhileWatching)
{
    EXPECT_EQ(SendMessage(window, WM_NCACTIVATE, 0, 0), 0);
    EXPECT_NE(SendMessage(window, WM_NCACTIVATE, 1, 0), 0);
}

TEST_F(WakeTest, CursorIsRemovedOverTheWindow)
{
    SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
    ASSERT_TRUE(backend().cursorVisible());
    SendMessage(window, WM_SETCURSOR, window.value, MAKELPARAM(WORD(HTCLIENT), WM_MOUSEMOVE));
    EXPECT_FALSE(backend().cursorVisible());
}

// With protection on, a prompt cancelled with Escape refuses the wake: the
// saver runs on.
class RefusedWakeTest : public WakeTest {
protected:
    void SetUp() override
    {
        WakeTest::SetUp();
        WriteSetting("PWProtected", "1");
        StorePassword("secret");
    }

    // The answer the user gives the prompt that the next wake opens.
    void CancelNextPrompt() { PressKey(VK_ESCAPE, "\x1b"); }

    // Dispatches what is queued now; the system commands for the saver among it.
    std::vector<WPARAM> DeliverQueued()
    {
        std::vector<WPARAM> commands;
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
            if (msg.message == WM_SYSCOMMAND && msg.hwnd == window)
                commands.push_back(msg.wParam);
            DispatchMessage(&msg);
        }
        return commands;
    }
};

TEST_F(RefusedWakeTest, RefusedMoveStartsAFreshReferenceOthersKeepIt)
{
    const struct {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool referenceCleared;
        std::vector<WPARAM> commands;  // what the key's default processing posts
    } wakes[] = {
        {"a move", WM_MOUSEMOVE, 0, 0, true, {}},
        {"a key", WM_KEYDOWN, 'A', 1, false, {}},
        {"a click", WM_LBUTTONDOWN, MK_LBUTTON, 0, false, {}},
        // Its close command, delivered, is dropped: only the prompt may close the saver.
        {"Alt+F4", WM_SYSKEYDOWN, VK_F4, 1 | (LPARAM(1) << 29), false, {SC_CLOSE}},
    };
    for (const auto& wake : wakes) {
        SCOPED_TRACE(wake.what);
        Restart();
        MoveCursor(100, 100);
        CancelNextPrompt();
        if (wake.message == WM_MOUSEMOVE)
            MoveCursor(110, 100);
        else
            SendMessage(window, wake.message, wake.wParam, wake.lParam);
        EXPECT_EQ(ClosesPosted(), 0) << "the saver runs on";
        EXPECT_EQ(DeliverQueued(), wake.commands);
        EXPECT_TRUE(IsWindow(window));
        EXPECT_FALSE(wakeActive);
        EXPECT_EQ(GetFocus(), window);
        EXPECT_EQ(mouseSeen, wake.referenceCleared ? 0 : 1);
        if (!wake.referenceCleared) {
            EXPECT_EQ(firstCursorPos.x, 100);
            EXPECT_EQ(firstCursorPos.y, 100);
        }
    }
}

TEST_F(RefusedWakeTest, ProtectionIsReadAfreshAtEveryWake)
{
    CancelNextPrompt();
    SendMessage(window, WM_KEYDOWN, 'A', 1);
    EXPECT_EQ(ClosesPosted(), 0);
    // Switched off meanwhile, as the settings dialog would: the password
    // stays stored, and the next wake closes at once.
    WriteSetting("PWProtected", "0");
    SendMessage(window, WM_KEYDOWN, 'A', 1);
    EXPECT_EQ(ClosesPosted(), 1);
}

// The input method is off while the saver runs, and comes back only if it
// was on before.
using InputMethodTest = SaverTest;

TEST_F(InputMethodTest, IsOffWhileTheSaverWindowLives)
{
    for (BOOL onBefore : {FALSE, TRUE}) {
        SCOPED_TRACE(onBefore);
        Restart();
        WINNLSEnableIME(HWND(), onBefore);
        ASSERT_TRUE(CreateSaverWindow(instance(), HINSTANCE()));
        EXPECT_FALSE(WINNLSEnableIME(HWND(), FALSE)) << "off while the saver runs";
        DestroyWindow(sceneContext.saverWindow);
        EXPECT_EQ(WINNLSEnableIME(HWND(), TRUE), onBefore);
    }
}

}  // namespace
