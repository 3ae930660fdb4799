// What DefWindowProc does with the messages a procedure leaves to it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "tests/support/layer_test.h"
#include "tests/support/recording_window.h"

namespace {

using ::testing::ElementsAre;
using sorane::testing::LayerTest;
using sorane::testing::RecordingWindows;

// Sends messages to recording windows, or pushes input through the headless backend, and checks
// what the default procedure makes of them. The recorder keeps the messages that arrive, so tests
// can check the chain from a key or command to the end of a window as well as the final state.
// Where input is pushed, the message loop has to run until idle before anything is checked. The
// remaining tests look at pixels, the cursor, pending paint messages and window text.
class DefaultProcedure : public LayerTest {};

TEST_F(DefaultProcedure, CloseCommandClosesAndCloseDestroys) {
    RecordingWindows windows;
    bool keepOpen = true;
    // A returned value answers the message in place of the default, and nullopt leaves it to
    // DefWindowProc. keepOpen is captured by reference, so changing it later changes the answer of
    // the same handler.
    windows.handler = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CLOSE && keepOpen) return 0;
        return std::nullopt;
    };
    HWND w = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(w)) << "its procedure kept it";
    EXPECT_EQ(windows.messagesTo(w, {WM_CLOSE}).size(), 1u);
    keepOpen = false;
    SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(DefaultProcedure, AltF4BecomesTheCloseCommandOfTheActiveWindow) {
    RecordingWindows windows;
    HWND w = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    // Keys go to the window with the focus, so the rest of the test means nothing unless the new
    // window has it.
    ASSERT_EQ(GetFocus(), w);
    PressKey(VK_F4, "", true);
    RunUntilIdle();
    EXPECT_FALSE(IsWindow(w));
    auto commands = windows.all(WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, SC_CLOSE);
    // Shows the whole chain in order: the key becomes a command, the command a close request, and
    // that destroys the window.
    EXPECT_THAT(windows.messagesTo(w, {WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
                ElementsAre(WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY));

    HWND again = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    PressKey(VK_F4);  // without Alt: an ordinary key
    RunUntilIdle();
    EXPECT_TRUE(IsWindow(again));
    DestroyWindow(again);
}

TEST_F(DefaultProcedure, EraseFillsWithTheClassBrush) {
    for (bool withBrush : {true, false}) {
        SCOPED_TRACE(withBrush ? "white brush" : "no brush");
        RecordingWindows windows(0, withBrush ? HBRUSH(GetStockObject(WHITE_BRUSH)) : HBRUSH());
        HWND w = windows.create(WS_POPUP, 0, 0, 30, 20);
        HDC dc = GetDC(w);
        // The result tells the caller whether the background was erased: 1 with a brush, 0 without
        // one, when the pixels stay black.
        EXPECT_EQ(SendMessage(w, WM_ERASEBKGND, dc.value, 0), withBrush ? 1 : 0);
        EXPECT_EQ(GetPixel(dc, 0, 0), withBrush ? RGB(255, 255, 255) : RGB(0, 0, 0));
        // The last pixel of the 30 x 20 window, so the fill must reach the far corner.
        EXPECT_EQ(GetPixel(dc, 29, 19), withBrush ? RGB(255, 255, 255) : RGB(0, 0, 0));
        ReleaseDC(w, dc);
        DestroyWindow(w);
    }
}

TEST_F(DefaultProcedure, PaintValidatesTheWindow) {
    RecordingWindows windows;
    HWND w = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 30, 20);
    MSG msg;
    // Peeking without removal asks whether a paint is due. The message is then sent directly, so
    // only validation by the default procedure can make the second peek come back empty.
    ASSERT_TRUE(PeekMessage(&msg, w, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    SendMessage(w, WM_PAINT, 0, 0);
    EXPECT_FALSE(PeekMessage(&msg, w, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    DestroyWindow(w);
}

TEST_F(DefaultProcedure, SetCursorPutsTheClassCursorOrLeavesItAlone) {
    for (bool classCursor : {true, false}) {
        SCOPED_TRACE(classCursor ? "class with arrow" : "class without cursor");
        RecordingWindows windows(0, HBRUSH(), classCursor ? LoadCursor(HINSTANCE(), IDC_ARROW) : HCURSOR());
        HWND w = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 30, 20);
        // Hides the cursor first, so that a visible one afterwards can come only from the message
        // under test.
        SetCursor(HCURSOR());
        ASSERT_FALSE(backend().cursorVisible());
        SendMessage(w, WM_SETCURSOR, w.value, MAKELPARAM(WORD(HTCLIENT), WM_MOUSEMOVE));
        EXPECT_EQ(backend().cursorVisible(), classCursor);
        DestroyWindow(w);
    }
}

struct TextCase {
    const char* name;
    const char* text;  // CP932
    // Size passed to GetWindowText, which includes the closing NUL.
    int buffer;
    const char* expected;
};

class DefaultText : public DefaultProcedure, public ::testing::WithParamInterface<TextCase> {};

TEST_P(DefaultText, TextIsCutToTheBufferNeverInsideACharacter) {
    RecordingWindows windows;
    HWND w = windows.create(WS_POPUP, 0, 0, 30, 20);
    SetWindowText(w, GetParam().text);
    EXPECT_EQ(GetWindowTextLength(w), int(std::strlen(GetParam().text)));
    char buffer[64];
    // Filled with a letter so that a missing NUL would show up as extra characters in the
    // comparison.
    std::memset(buffer, 'x', sizeof buffer);
    // Each kana takes two bytes. A buffer of 4 has room for three bytes beside the NUL: the first
    // kana fits, and the third byte would be half of the next, so it is dropped and the result is
    // 2. A buffer of 5 holds two whole kana.
    int n = GetWindowText(w, buffer, GetParam().buffer);
    EXPECT_STREQ(buffer, GetParam().expected);
    EXPECT_EQ(n, int(std::strlen(GetParam().expected)));
    DestroyWindow(w);
}

INSTANTIATE_TEST_SUITE_P(Texts, DefaultText,
                         ::testing::Values(TextCase{"Whole", "ソラネ", 64, "ソラネ"},
                                           TextCase{"HalfACharacterIsLeftOut", "ソラネ", 4, "ソ"},
                                           TextCase{"TwoCharactersFit", "ソラネ", 5, "ソラ"},
                                           TextCase{"SingleBytesCut", "abc", 3, "ab"},
                                           TextCase{"RoomForTheNulOnly", "abc", 1, ""}, TextCase{"Empty", "", 8, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DefaultProcedure, DraggingTheCaptionMovesTheWindow) {
    RecordingWindows windows;
    HWND w = windows.create(WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 100, HWND(), 0, 0, "drag me");
    plat::InputEvent e;
    e.kind = plat::InputEvent::Kind::ButtonDown;
    e.x = 200;
    e.y = 105;  // on the caption bar
    backend().pushInputNow(e);
    RunUntilIdle();
    EXPECT_EQ(windows.all(WM_NCLBUTTONDOWN).size(), 1u);
    EXPECT_EQ(windows.all(WM_NCLBUTTONDOWN)[0].wParam, WPARAM(HTCAPTION));
    e.kind = plat::InputEvent::Kind::MouseMove;
    e.x = 230;
    e.y = 145;
    backend().pushInputNow(e);
    // The event is reused, so the release happens at 230, 145, where the last move ended.
    e.kind = plat::InputEvent::Kind::ButtonUp;
    backend().pushInputNow(e);
    e.kind = plat::InputEvent::Kind::MouseMove;
    e.x = 300;  // after the release the window stays
    backend().pushInputNow(e);
    RunUntilIdle();
    RECT r;
    GetWindowRect(w, &r);
    // The pointer went from 200, 105 to 230, 145, which is 30 right and 40 down, so the corner
    // moves from 100, 100 to 130, 140. The right edge at 130 + 200 = 330 shows that the width was
    // kept. Had the move after the release counted, the left edge would be at 200.
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 140);
    EXPECT_EQ(r.right, 330);
    DestroyWindow(w);
}

}  // namespace
