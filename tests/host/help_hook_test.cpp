/*
 * Checks a message filter hook that turns F1 in a dialog into a posted help message and hands
 * other input to the next hook. SetUp builds nested windows and a chain of two hooks, the
 * recording one behind the one under test. The test then calls the hook function directly with a
 * hand-made MSG and looks at three things: the value returned, the window that got the help
 * message, and the calls that reached the recording hook. The globals nextHook and helpMessage
 * have to be set before that call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/saver_main.h"
#include "tests/host/saver_fixture.h"

namespace {

struct HookCall {
    int code;
    WPARAM wParam;
    LPARAM lParam;
};

// Global because a hook is a plain function with no pointer to the fixture; cleared before each
// case.
std::vector<HookCall> nextHookCalls;

// Answers 42, which differs from the 0 and 1 expected elsewhere, so the return value shows that
// the call was passed on.
LRESULT RecordingHook(int code, WPARAM wParam, LPARAM lParam)
{
    nextHookCalls.push_back({code, wParam, lParam});
    return 42;
}

// An owner, a dialog-like popup it owns, a group inside the popup and a
// control inside the group.
class HelpHookTest : public SaverTest {
protected:
    void SetUp() override
    {
        SaverTest::SetUp();
        WNDCLASS plain{};
        plain.lpfnWndProc = DefWindowProc;  // a window that does what any window does
        plain.hInstance = instance();
        plain.lpszClassName = "HelpHookTestWindow";
        ASSERT_TRUE(RegisterClass(&plain));
        owner = Make(WS_POPUP | WS_VISIBLE, HWND());
        // Owned by a window but not its child: help for the control must climb past the group and
        // stop here, without going on to the owner.
        dialog = Make(WS_POPUP | WS_VISIBLE | WS_CAPTION, owner);
        group = Make(WS_CHILD | WS_VISIBLE, dialog);
        control = Make(WS_CHILD | WS_VISIBLE, group);
        helpMessage = RegisterWindowMessage("ScreenSaver.Bomb");
        // Another hook first in the chain, then the help hook before it.
        SetWindowsHook(WH_MSGFILTER, RecordingHook);
        // SetWindowsHook returns the hook that was first until now, which is the one to pass calls
        // on to.
        nextHook = SetWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
        ASSERT_EQ(nextHook, RecordingHook);
        nextHookCalls.clear();
    }

    void TearDown() override
    {
        UnhookWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
        UnhookWindowsHook(WH_MSGFILTER, RecordingHook);
        // Takes the owned popup and its children along, so no window of the class is left when it
        // is unregistered.
        DestroyWindow(owner);
        UnregisterClass("HelpHookTestWindow", instance());
        SaverTest::TearDown();
    }

    HWND Make(DWORD style, HWND parent)
    {
        return CreateWindow("HelpHookTestWindow", "", style, 10, 10, 200, 100, parent, HMENU(), instance(), nullptr);
    }

    // The window that got the help message, or 0; the queue is emptied.
    HWND HelpPostedTo()
    {
        HWND target;
        MSG msg;
        // Both ends of the range are helpMessage, so other posted messages are not taken for help.
        while (PeekMessage(&msg, HWND(), helpMessage, helpMessage, PM_REMOVE)) {
            EXPECT_EQ(msg.wParam, 0);
            EXPECT_EQ(msg.lParam, 0);
            target = msg.hwnd;
        }
        return target;
    }

    HWND owner, dialog, group, control;
};

TEST_F(HelpHookTest, F1InADialogPostsHelpToItsTopWindowOrGoesOn)
{
    enum Target { None, Control, Dialog };
    // A result of 1 means the hook took the key and posted help. 0 means it neither posted help
    // nor called the next hook, as in menu and message box loops. A negative code is passed on
    // even though the message is an F1 press.
    const struct {
        const char* what;
        int code;
        UINT message;
        WPARAM key;
        Target window;
        LRESULT result;  // 42: the next hook's answer
        Target helpPostedTo;
    } cases[] = {
        {"F1 on a nested control", MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, Control, 1, Dialog},
        {"F1 on the dialog itself", MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, Dialog, 1, Dialog},
        {"F1 naming no window", MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, None, 42, None},
        {"another key", MSGF_DIALOGBOX, WM_KEYDOWN, VK_F4, Control, 42, None},
        {"F1 let go", MSGF_DIALOGBOX, WM_KEYUP, VK_F1, Control, 42, None},
        {"F1 in a menu's loop", MSGF_MENU, WM_KEYDOWN, VK_F1, Control, 0, None},
        {"F1 in a message box's loop", MSGF_MESSAGEBOX, WM_KEYDOWN, VK_F1, Control, 0, None},
        {"a negative code", -1, WM_KEYDOWN, VK_F1, Control, 42, None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nextHookCalls.clear();
        // None maps to a null handle, so the same lookup serves for a message without a window and
        // for no help posted.
        auto windowOf = [&](Target t) { return t == Control ? control : t == Dialog ? dialog : HWND(); };
        MSG msg{};
        msg.hwnd = windowOf(c.window);
        msg.message = c.message;
        msg.wParam = c.key;
        LPARAM lParam = reinterpret_cast<LPARAM>(&msg);

        EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(c.code, 0, lParam), c.result);
        EXPECT_EQ(HelpPostedTo(), windowOf(c.helpPostedTo));
        if (c.result == 42) {
            ASSERT_EQ(nextHookCalls.size(), 1u);
            EXPECT_EQ(nextHookCalls[0].code, c.code);
            // The next hook must get the very same MSG pointer, not a copy's.
            EXPECT_EQ(nextHookCalls[0].lParam, lParam);
        } else {
            EXPECT_TRUE(nextHookCalls.empty());
        }
    }
}

}  // namespace
