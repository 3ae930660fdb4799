// The queue: getting, peeking, posting, sending, quitting, registered messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/layer_test.h"
#include "tests/support/recording_window.h"

namespace {

using ::testing::ElementsAre;
using sorane::testing::LayerTest;
using sorane::testing::RecordingWindows;

// The tests drive the queue directly, posting to two windows and reading back with PeekMessage and
// GetMessage. Both windows are created hidden, so that no paint messages mix with the posted ones;
// several tests depend on the queue holding nothing but what they put there. The windows are made
// after the base set-up and destroyed before the base tear-down.
class Messages : public LayerTest {
protected:
    RecordingWindows windows;
    HWND a, b;

    void SetUp() override {
        LayerTest::SetUp();
        a = windows.create(WS_POPUP, 0, 0, 10, 10);
        b = windows.create(WS_POPUP, 0, 0, 10, 10);
    }
    void TearDown() override {
        DestroyWindow(a);
        DestroyWindow(b);
        LayerTest::TearDown();
    }
};

TEST_F(Messages, PeekFiltersByWindowAndRangeAndKeepsWhatItDoesNotRemove) {
    PostMessage(a, WM_USER + 1, 1, 10);
    PostMessage(b, WM_USER + 2, 2, 20);
    PostMessage(a, WM_USER + 3, 3, 30);
    MSG msg;
    // The filter on b skips the older message for a, and PM_NOREMOVE leaves the match in place for
    // the loop below.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
    ASSERT_TRUE(PeekMessage(&msg, HWND(), WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    EXPECT_EQ(msg.wParam, 3);
    EXPECT_EQ(msg.lParam, 30);
    EXPECT_FALSE(PeekMessage(&msg, HWND(), WM_USER + 3, WM_USER + 3, PM_REMOVE));
    std::vector<UINT> rest;
    while (GetMessage(&msg, HWND(), WM_USER, WM_USER + 10)) {
        rest.push_back(msg.message);
        // Leaving after two matters: with the queue empty, a further GetMessage would throw
        // instead of returning.
        if (rest.size() == 2) break;
    }
    EXPECT_THAT(rest, ElementsAre(WM_USER + 1, WM_USER + 2)) << "posted order kept";
    EXPECT_FALSE(PeekMessage(&msg, HWND(), WM_USER, WM_USER + 10, PM_REMOVE));
}

TEST_F(Messages, SendCallsTheProcedureAndDeadWindowsGetNothing) {
    windows.handler = [](HWND, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        if (m == WM_USER) return LRESULT(wp + lp);
        return std::nullopt;
    };
    EXPECT_EQ(SendMessage(a, WM_USER, 2, 40), 42);
    HWND gone = windows.create(WS_POPUP, 0, 0, 1, 1);
    DestroyWindow(gone);
    // The handler would answer 42 for a live window, so 0 shows that the procedure was not called.
    EXPECT_EQ(SendMessage(gone, WM_USER, 2, 40), 0);
    EXPECT_FALSE(PostMessage(gone, WM_USER, 0, 0));
    EXPECT_TRUE(PostMessage(HWND(), WM_USER, 5, 0)) << "a message for the loop itself";
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, HWND());
    // A message without a window has no procedure to run, so dispatching it gives 0.
    EXPECT_EQ(DispatchMessage(&msg), 0);
}

TEST_F(Messages, MessagesPostedDuringDestructionDieWithTheWindow) {
    HWND doomed = windows.create(WS_POPUP, 0, 0, 10, 10);
    // The handler stays installed until after the test body, when TearDown destroys a and b, so
    // doomed is captured by value. Comparing w with it keeps those later WM_DESTROY messages from
    // posting again.
    windows.handler = [this, doomed](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_DESTROY && w == doomed) {
            EXPECT_TRUE(PostMessage(doomed, WM_USER, 0, 0)) << "still a window during WM_DESTROY";
            EXPECT_TRUE(PostMessage(a, WM_USER + 1, 0, 0));
        }
        return std::nullopt;
    };
    PostMessage(doomed, WM_USER + 2, 0, 0);
    DestroyWindow(doomed);
    RunUntilIdle();
    EXPECT_TRUE(windows.messagesTo(doomed, {WM_USER, WM_USER + 2}).empty());
    // This message is posted from inside the handler, so its arrival also proves that WM_DESTROY
    // was seen.
    EXPECT_THAT(windows.messagesTo(a, {WM_USER + 1}), ElementsAre(WM_USER + 1));
}

TEST_F(Messages, QuitEndsGetMessageAfterWhatWasPostedBefore) {
    PostMessage(a, WM_USER, 0, 0);
    PostQuitMessage(3);
    // Posted after the quit, yet delivered before it: the quit is held back until the posted
    // messages are gone.
    PostMessage(a, WM_USER + 1, 0, 0);
    MSG msg;
    std::vector<UINT> seen;
    while (GetMessage(&msg, HWND(), 0, 0)) seen.push_back(msg.message);
    EXPECT_THAT(seen, ElementsAre(WM_USER, WM_USER + 1));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
    EXPECT_FALSE(PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) << "the quit message was taken";
    PostQuitMessage(0);
    ASSERT_TRUE(PeekMessage(&msg, a, WM_USER, WM_USER, PM_NOREMOVE)) << "whatever the filter";
    EXPECT_EQ(msg.message, WM_QUIT);
    // The peek left the quit in the queue, and this run takes it out and returns its exit code.
    EXPECT_EQ(RunUntilQuit(), 0);
}

TEST_F(Messages, GetMessageWithNothingToComeFailsLoudlyInsteadOfHanging) {
    MSG msg;
    EXPECT_THROW(GetMessage(&msg, HWND(), 0, 0), std::runtime_error);
    int calls = 0;
    // The handler is asked when the queue is empty: true means look again, false means nothing
    // will come. The first wait gets its message this way; the second finds calls at 2, gets false
    // and throws.
    backend().setIdleHandler([&] {
        // The test's stand-in for the user: the first time it posts something.
        if (++calls == 1) PostMessage(a, WM_USER, 0, 0);
        return calls == 1;
    });
    ASSERT_TRUE(GetMessage(&msg, HWND(), 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_THROW(GetMessage(&msg, HWND(), 0, 0), std::runtime_error);
}

TEST_F(Messages, RegisteredMessagesShareTheirNumberWithoutRegardToCase) {
    UINT help = RegisterWindowMessage("ScreenSaver.Bomb");
    // Registered numbers start at 0xC000, above the WM_USER range, so the 0 returned for a refused
    // name cannot be mistaken for one.
    EXPECT_GE(help, 0xC000);
    EXPECT_EQ(RegisterWindowMessage("SCREENSAVER.BOMB"), help);
    UINT other = RegisterWindowMessage("Another");
    EXPECT_GE(other, 0xC000);
    EXPECT_NE(other, help);
    EXPECT_EQ(RegisterWindowMessage(""), 0);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0);
}

TEST_F(Messages, MessagesCarryTheTimeTheyWereMade) {
    backend().advanceClock(1234);
    PostMessage(a, WM_USER, 0, 0);
    backend().advanceClock(100);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, HWND(), 0, 0));
    // The message keeps the clock value of its posting, 1234, though it is fetched at 1234 + 100 =
    // 1334. GetMessageTime repeats the time of the message last fetched.
    EXPECT_EQ(msg.time, 1234u);
    EXPECT_EQ(GetMessageTime(), 1234u);
    EXPECT_EQ(GetTickCount(), 1334u);
}

}  // namespace
