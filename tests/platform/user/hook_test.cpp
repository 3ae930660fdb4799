// The message-filter hook, as modal loops call it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/layer_test.h"
#include "tests/support/recording_window.h"

namespace {

using ::testing::ElementsAre;
using sorane::testing::LayerTest;
using sorane::testing::RecordingWindows;

struct HookLog {
    std::vector<std::pair<char, int>> calls;  // which hook, with what code
    HOOKPROC nextOfFirst = nullptr, nextOfSecond = nullptr;
    UINT helpMessage = 0;
};

HookLog& Log() {
    static HookLog log;
    return log;
}

// Like the system's help hook: F1 inside a dialog's loop (code 0) is turned
// into a posted message and consumed; positive codes are left alone; the rest
// goes down the chain.
LRESULT FirstHook(int code, WPARAM wParam, LPARAM lParam) {
    Log().calls.emplace_back('1', code);
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code < 0) return DefHookProc(code, wParam, lParam, &Log().nextOfFirst);
    if (code > 0) return 0;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && msg->hwnd) {
        PostMessage(msg->hwnd, Log().helpMessage, 0, 0);
        return 1;
    }
    return DefHookProc(code, wParam, lParam, &Log().nextOfFirst);
}

LRESULT SecondHook(int code, WPARAM wParam, LPARAM lParam) {
    Log().calls.emplace_back('2', code);
    return DefHookProc(code, wParam, lParam, &Log().nextOfSecond);
}

class Hooks : public LayerTest {
protected:
    RecordingWindows windows;
    HWND dialog;

    void SetUp() override {
        LayerTest::SetUp();
        Log() = {};
        Log().helpMessage = RegisterWindowMessage("Help.Of.The.Test");
        dialog = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    }
    void TearDown() override {
        DestroyWindow(dialog);
        LayerTest::TearDown();
    }

    // A modal loop of our own: it asks the filter before dispatching, and
    // ends at a timer's tick, which comes only once everything else is done.
    std::vector<UINT> RunModalLoop(int code) {
        constexpr UINT kEnd = 99;
        SetTimer(dialog, kEnd, 10, nullptr);
        std::vector<UINT> consumed;
        MSG msg;
        while (GetMessage(&msg, HWND(), 0, 0)) {
            if (msg.message == WM_TIMER && msg.wParam == kEnd) break;
            if (CallMsgFilter(&msg, code)) {
                consumed.push_back(msg.message);
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        KillTimer(dialog, kEnd);
        return consumed;
    }
};

TEST_F(Hooks, TheLastHookIsCalledFirstAndPassesDownTheChain) {
    EXPECT_EQ(SetWindowsHook(WH_MSGFILTER, FirstHook), nullptr);
    Log().nextOfSecond = SetWindowsHook(WH_MSGFILTER, SecondHook);
    EXPECT_EQ(Log().nextOfSecond, &FirstHook);
    EXPECT_EQ(plat::LiveObjects()[plat::ObjectKind::Hook], 2);

    MSG msg{dialog, WM_KEYDOWN, 'A', 0, 0, {}};
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    EXPECT_THAT(Log().calls, ElementsAre(std::pair('2', 0), std::pair('1', 0)));

    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, FirstHook));
    EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, FirstHook));
    Log().calls.clear();
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    EXPECT_THAT(Log().calls, ElementsAre(std::pair('2', 0))) << "a removed hook is not called through its old link";
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, SecondHook));
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX)) << "no hook, nothing consumed";
    EXPECT_EQ(SetWindowsHook(0, FirstHook), nullptr) << "only the message filter";
}

TEST_F(Hooks, AModalLoopLosesWhatTheHookConsumesForItsCode) {
    SetWindowsHook(WH_MSGFILTER, FirstHook);
    PressKey(VK_F1);
    PressKey('A', "a");
    EXPECT_THAT(RunModalLoop(MSGF_DIALOGBOX), ElementsAre(WM_KEYDOWN));
    EXPECT_THAT(windows.messagesTo(dialog, {WM_KEYDOWN, WM_CHAR, Log().helpMessage}),
                ElementsAre(Log().helpMessage, WM_KEYDOWN, WM_CHAR));
    EXPECT_EQ(windows.all(WM_KEYDOWN)[0].wParam, 'A');

    // In a message box's or a menu's loop F1 is the loop's own.
    for (int code : {MSGF_MESSAGEBOX, MSGF_MENU}) {
        windows.log.clear();
        PressKey(VK_F1);
        EXPECT_TRUE(RunModalLoop(code).empty());
        EXPECT_THAT(windows.messagesTo(dialog, {WM_KEYDOWN, Log().helpMessage}), ElementsAre(WM_KEYDOWN));
    }
    UnhookWindowsHook(WH_MSGFILTER, FirstHook);
}

}  // namespace
