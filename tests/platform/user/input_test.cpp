// Input events from the backend turned into messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/layer_test.h"
#include "tests/support/recording_window.h"

namespace {

using ::testing::ElementsAre;
using sorane::testing::LayerTest;
using sorane::testing::Received;
using sorane::testing::RecordingWindows;
using Kind = plat::InputEvent::Kind;

// Backend events are built by hand, queued with pushInputNow or with a set time, and turned into
// window messages as the message loop runs. RecordingWindows logs what its windows receive, and
// the tests compare that log, or state functions such as GetKeyState, with what Win32 programs
// expect. Tests that push input run the loop before checking, because the messages reach the log
// through it.
plat::InputEvent Key(Kind kind, int key, bool alt = false, bool repeat = false, std::string text = "") {
    plat::InputEvent e;
    e.kind = kind;
    e.key = key;
    e.alt = alt;
    e.repeat = repeat;
    e.text = std::move(text);
    return e;
}

// The position is in screen coordinates; turning it into client coordinates is the layer's work.
// Button 0 is the left one and 1 the right, and a move can leave it at the default.
plat::InputEvent Mouse(Kind kind, int x, int y, int button = 0) {
    plat::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
}

class Input : public LayerTest {
protected:
    // WM_KEYDOWN to WM_SYSCHAR is one run of message numbers, 0x100 to 0x106, holding the plain
    // and the system key and character messages. Filtering by it keeps arrival order and drops the
    // activation, paint and mouse messages that share the log.
    std::vector<Received> KeyboardMessages(const RecordingWindows& windows) {
        std::vector<Received> out;
        for (const Received& r : windows.log)
            if (r.message >= WM_KEYDOWN && r.message <= WM_SYSCHAR) out.push_back(r);
        return out;
    }
};

// The events are pushed in order and the message and flags of the last are checked, so an earlier
// event serves to set the key's previous state.
struct KeyCase {
    const char* name;
    std::vector<plat::InputEvent> events;
    UINT message;  // of the last event
    DWORD flags;   // its lParam
};

class KeyMessages : public Input, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyMessages, KeysBecomeKeyMessagesWithTheirFlags) {
    RecordingWindows windows;
    HWND w = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    for (const plat::InputEvent& e : GetParam().events) backend().pushInputNow(e);
    RunUntilIdle();
    auto keys = KeyboardMessages(windows);
    // The cases carry no text, so no character messages are made and one event must give exactly
    // one message. As an ASSERT it also keeps back() from being called on an empty list.
    ASSERT_EQ(keys.size(), GetParam().events.size());
    EXPECT_EQ(keys.back().window, w);
    EXPECT_EQ(keys.back().message, GetParam().message);
    // LPARAM is signed, so the cast compares the low 32 bits as a plain pattern; bit 31 is set for
    // releases.
    EXPECT_EQ(DWORD(keys.back().lParam), GetParam().flags);
    DestroyWindow(w);
}

// The flags add up from a repeat count of 1 in the low word, bit 29 for Alt, bit 30 for a key that
// was already down and bit 31 for a release. AltRelease is therefore 0x80000000 + 0x40000000 +
// 0x20000000 + 1 = 0xE0000001. DownAgain shows that bit 30 follows the tracked key state even when
// the event is not marked as a repeat, and F10 is a system key without the Alt bit.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMessages,
    ::testing::Values(
        KeyCase{"Press", {Key(Kind::KeyDown, 'A')}, WM_KEYDOWN, 0x00000001},
        KeyCase{"Repeat", {Key(Kind::KeyDown, 'A', false, true)}, WM_KEYDOWN, 0x40000001},
        KeyCase{"DownAgain", {Key(Kind::KeyDown, 'A'), Key(Kind::KeyDown, 'A')}, WM_KEYDOWN, 0x40000001},
        KeyCase{"Release", {Key(Kind::KeyDown, 'A'), Key(Kind::KeyUp, 'A')}, WM_KEYUP, 0xC0000001},
        KeyCase{"AltPress", {Key(Kind::KeyDown, 'X', true)}, WM_SYSKEYDOWN, 0x20000001},
        KeyCase{"AltRelease", {Key(Kind::KeyDown, 'X', true), Key(Kind::KeyUp, 'X', true)}, WM_SYSKEYUP, 0xE0000001},
        KeyCase{"F10", {Key(Kind::KeyDown, VK_F10)}, WM_SYSKEYDOWN, 0x00000001}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Input, KeysGoToTheFocusOrElseTheActiveWindow) {
    RecordingWindows windows;
    HWND top = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND field = windows.create(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
    SetFocus(field);
    PressKey('A');
    RunUntilIdle();
    // With no focus window the keys fall back to the active window, and still as plain WM_KEYDOWN
    // and WM_KEYUP. The first loop run must be over by now, so that 'A' is delivered while the
    // field has the focus.
    SetFocus(HWND());
    PressKey('B');
    RunUntilIdle();
    EXPECT_THAT(windows.messagesTo(field, {WM_KEYDOWN, WM_KEYUP}), ElementsAre(WM_KEYDOWN, WM_KEYUP));
    EXPECT_THAT(windows.messagesTo(top, {WM_KEYDOWN, WM_KEYUP}), ElementsAre(WM_KEYDOWN, WM_KEYUP));
    EXPECT_EQ(windows.all(WM_KEYDOWN)[1].wParam, 'B');
    DestroyWindow(top);
}

TEST_F(Input, TranslateMakesCharactersFromTheKeysText) {
    RecordingWindows windows;
    HWND w = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    PressKey('A', "a");
    PressKey(VK_RETURN, "\r");
    PressKey(VK_LEFT);         // types nothing
    PressKey('Q', "q", true);  // with Alt: a system character
    RunUntilIdle();
    // Message and wParam are compared as pairs because wParam changes meaning: a virtual key in
    // the key messages, a character code in WM_CHAR and WM_SYSCHAR. The character has to land
    // between its key's down and up.
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const Received& r : KeyboardMessages(windows)) got.emplace_back(r.message, r.wParam);
    EXPECT_THAT(got,
                ElementsAre(std::pair<UINT, WPARAM>(WM_KEYDOWN, 'A'), std::pair<UINT, WPARAM>(WM_CHAR, 'a'),
                            std::pair<UINT, WPARAM>(WM_KEYUP, 'A'), std::pair<UINT, WPARAM>(WM_KEYDOWN, VK_RETURN),
                            std::pair<UINT, WPARAM>(WM_CHAR, '\r'), std::pair<UINT, WPARAM>(WM_KEYUP, VK_RETURN),
                            std::pair<UINT, WPARAM>(WM_KEYDOWN, VK_LEFT), std::pair<UINT, WPARAM>(WM_KEYUP, VK_LEFT),
                            std::pair<UINT, WPARAM>(WM_SYSKEYDOWN, 'Q'), std::pair<UINT, WPARAM>(WM_SYSCHAR, 'q'),
                            std::pair<UINT, WPARAM>(WM_SYSKEYUP, 'Q')));
    DestroyWindow(w);
}

TEST_F(Input, TypedTextArrivesAsCodePage932Characters) {
    RecordingWindows windows;
    HWND w = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    // The backend hands over UTF-8, whatever this file's narrow literals are.
    for (std::u8string_view text : {u8"日本", u8"ｶ", u8"😀", u8"A"}) {
        plat::InputEvent e;
        e.kind = Kind::Text;
        // The event's text is a plain char string, so the char8_t bytes are copied over unchanged,
        // without a conversion.
        e.text.assign(reinterpret_cast<const char*>(text.data()), text.size());
        backend().pushInputNow(e);
    }
    RunUntilIdle();
    std::string typed;
    // Each WM_CHAR carries one byte, so a double-byte character comes as two messages, and joining
    // the bytes in order rebuilds the string.
    for (const Received& r : windows.all(WM_CHAR)) typed += char(r.wParam);
    // The expected bytes are this file's own literals, stored as CP932; the
    // emoji has no CP932 form and types nothing.
    EXPECT_EQ(typed, std::string("日本") + "ｶ" + "A");
    // Two kanji of two bytes, one half-width katakana of one byte and one ASCII letter: 4 + 1 + 1
    // = 6.
    EXPECT_EQ(typed.size(), 6u);
    DestroyWindow(w);
}

TEST_F(Input, MouseMessagesCarryClientCoordinatesAndGoToTheDeepestWindow) {
    RecordingWindows windows;
    // The one-pixel border puts the client origin at (101, 101). The child at (10, 10) in it thus
    // starts at (111, 111) on the screen, and the disabled child covers 201 to 250 across and 111
    // to 160 down.
    HWND top = windows.create(WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 100, 200, 200);
    HWND child = windows.create(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top);
    HWND disabled = windows.create(WS_CHILD | WS_VISIBLE | WS_DISABLED, 100, 10, 50, 50, top);
    // Inside the child: 121 - 111 = 10 and 131 - 111 = 20.
    backend().pushInputNow(Mouse(Kind::MouseMove, 121, 131));
    backend().pushInputNow(Mouse(Kind::ButtonDown, 121, 131, 1));
    // Below both children, so the parent gets it: 150 - 101 = 49 and 250 - 101 = 149. The right
    // button was pressed before and has no release, which is why this move carries MK_RBUTTON.
    backend().pushInputNow(Mouse(Kind::MouseMove, 150, 250));
    backend().pushInputNow(Mouse(Kind::ButtonDown, 220, 120));  // on the disabled child
    RunUntilIdle();
    auto moves = windows.all(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].window, child);
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(10, 20));
    EXPECT_EQ(moves[0].wParam, 0);
    EXPECT_EQ(moves[1].window, top);
    EXPECT_EQ(moves[1].lParam, MAKELPARAM(49, 149));
    EXPECT_EQ(moves[1].wParam, MK_RBUTTON) << "the right button is still down";
    auto presses = windows.all(WM_RBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].window, child);
    EXPECT_TRUE(windows.messagesTo(disabled, {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN}).empty())
        << "a disabled window gets nothing of the mouse";
    // The press on the disabled child is not handed on to its parent either; no window gets it.
    EXPECT_TRUE(windows.all(WM_LBUTTONDOWN).empty());
    // WM_SETCURSOR comes before each mouse message, naming the hit and the message.
    auto cursor = windows.messagesTo(child, {WM_SETCURSOR, WM_MOUSEMOVE, WM_RBUTTONDOWN});
    EXPECT_THAT(cursor, ElementsAre(WM_SETCURSOR, WM_MOUSEMOVE, WM_SETCURSOR, WM_RBUTTONDOWN));
    // The low word of lParam is the hit-test code and the high word the mouse message that is
    // about to follow.
    std::vector<LPARAM> asked;
    for (const Received& r : windows.all(WM_SETCURSOR))
        if (r.window == child) asked.push_back(r.lParam);
    EXPECT_THAT(asked,
                ElementsAre(MAKELPARAM(WORD(HTCLIENT), WM_MOUSEMOVE), MAKELPARAM(WORD(HTCLIENT), WM_RBUTTONDOWN)));
    DestroyWindow(top);
}

TEST_F(Input, TheCaptureWindowGetsTheMouseWherever) {
    RecordingWindows windows;
    HWND left = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND right = windows.create(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    EXPECT_EQ(SetCapture(left), HWND());
    EXPECT_EQ(GetCapture(), left);
    // The point lies over the right window, yet the capture sends it to the left one. Its client
    // coordinates are then simply outside the 100-pixel client area, not clipped to it.
    backend().pushInputNow(Mouse(Kind::MouseMove, 250, 50));
    RunUntilIdle();
    // The loop has run first, so the move above was handled while the capture still stood. The
    // next one is routed by position again: 251 - 200 = 51.
    ReleaseCapture();
    backend().pushInputNow(Mouse(Kind::MouseMove, 251, 50));
    RunUntilIdle();
    auto moves = windows.all(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].window, left);
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(250, 50));
    EXPECT_EQ(moves[1].window, right);
    EXPECT_EQ(moves[1].lParam, MAKELPARAM(51, 50));
    EXPECT_TRUE(windows.messagesTo(left, {WM_SETCURSOR}).empty()) << "no cursor question while captured";
    // Destroying the window that holds the capture must also drop the capture, or GetCapture would
    // return a dead handle.
    SetCapture(right);
    DestroyWindow(right);
    EXPECT_EQ(GetCapture(), HWND());
    DestroyWindow(left);
}

TEST_F(Input, DoubleClicksOnlyForClassesThatAskAndOnlyCloseInTimeAndPlace) {
    for (UINT style : {UINT(CS_DBLCLKS), UINT(0)}) {
        SCOPED_TRACE(style ? "CS_DBLCLKS" : "no double clicks");
        RecordingWindows windows(style);
        HWND w = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
        // Event times are offsets from the current clock, since each pass of the loop starts later
        // than the one before.
        std::uint32_t t = now();
        auto click = [&](std::uint32_t at, int x) {
            // The release comes 1 ms after its press, so the gaps between presses are the
            // differences of the first arguments: 400, 100, 700 and 100 ms.
            backend().pushInput(Mouse(Kind::ButtonDown, x, 10), t + at);
            backend().pushInput(Mouse(Kind::ButtonUp, x, 10), t + at + 1);
        };
        click(0, 10);
        click(400, 14);   // 400 ms, 4 px later: a double click
        click(500, 14);   // a third press starts afresh
        click(1200, 14);  // too late after the one before
        click(1300, 19);  // too far
        // Long enough to reach the last release, at 1301 ms.
        RunFor(1500);
        std::vector<UINT> presses = windows.messagesTo(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
        if (style)
            EXPECT_THAT(presses,
                        ElementsAre(WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDOWN));
        else
            EXPECT_THAT(presses,
                        ElementsAre(WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDOWN));
        DestroyWindow(w);
    }
}

TEST_F(Input, AClickActivatesAnInactiveWindow) {
    RecordingWindows windows;
    HWND first = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND second = windows.create(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    // Creating a visible popup activates it, so the window made last starts out active and the
    // click has something to change.
    ASSERT_EQ(GetActiveWindow(), second);
    Click(50, 50);
    RunUntilIdle();
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), first);
    // Creating the windows logged activations too, so just the last entry tells about the click.
    auto activations = windows.all(WM_ACTIVATE);
    ASSERT_FALSE(activations.empty());
    EXPECT_EQ(activations.back().window, first);
    EXPECT_EQ(activations.back().wParam, WA_CLICKACTIVE);
    DestroyWindow(first);
    DestroyWindow(second);
}

TEST_F(Input, SetCursorPosStaysOnTheScreenAndMakesNoMessage) {
    RecordingWindows windows;
    // The window covers the whole 640 by 480 screen, so a mouse move made by SetCursorPos would
    // have a window to arrive at and would show in the log.
    HWND w = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480);
    struct Case {
        int x, y, wantX, wantY;
    };
    // Positions are clamped to 0..639 and 0..479: (640, 480) is one past the corner and becomes
    // (639, 479), and negative values become 0.
    for (Case c : {Case{10, 20, 10, 20}, Case{640, 480, 639, 479}, Case{700, 5, 639, 5}, Case{-3, -4, 0, 0}}) {
        SetCursorPos(c.x, c.y);
        POINT p;
        GetCursorPos(&p);
        EXPECT_EQ(p.x, c.wantX);
        EXPECT_EQ(p.y, c.wantY);
    }
    RunUntilIdle();
    EXPECT_TRUE(windows.all(WM_MOUSEMOVE).empty());
    DestroyWindow(w);
}

TEST_F(Input, CursorShowsOnlyWithAShapeAndANonNegativeCount) {
    HCURSOR arrow = LoadCursor(HINSTANCE(), IDC_ARROW);
    ASSERT_TRUE(arrow);
    // SetCursor returns the previous cursor, so this also shows that the arrow is the shape in
    // place at the start.
    EXPECT_EQ(SetCursor(HCURSOR()), arrow);
    EXPECT_FALSE(backend().cursorVisible());
    EXPECT_EQ(SetCursor(arrow), HCURSOR());
    EXPECT_TRUE(backend().cursorVisible());
    // ShowCursor returns the new count. It starts at 0, so one hide gives -1 and one show brings
    // it back to 0, the lowest value at which the cursor is seen.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_FALSE(backend().cursorVisible());
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_TRUE(backend().cursorVisible());
}

TEST_F(Input, KeyStateFollowsTheEvents) {
    RecordingWindows windows;
    HWND w = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    backend().pushInputNow(Key(Kind::KeyDown, VK_SHIFT));
    RunUntilIdle();
    // The high bit of the state means "down" and makes the SHORT negative; the low bit flips with
    // each press.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_NE(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 1, 1) << "toggled by the press";
    backend().pushInputNow(Key(Kind::KeyUp, VK_SHIFT));
    backend().pushInputNow(Mouse(Kind::ButtonDown, 5, 5));
    RunUntilIdle();
    // After the release the down bit is gone and the toggle bit from the single press remains, so
    // the value is exactly 1.
    EXPECT_EQ(GetKeyState(VK_SHIFT), 1);
    EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
    EXPECT_EQ(GetAsyncKeyState('Z'), 0);
    DestroyWindow(w);
}

TEST_F(Input, TheDesktopClosingAWindowOrGoingAwayEndsThingsInOrder) {
    RecordingWindows windows;
    HWND stays = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    // Returning 0 keeps WM_SYSCOMMAND from the default handling, which would go on to WM_CLOSE;
    // nullopt lets the other messages take their usual way.
    windows.handler = [&](HWND w, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (w == stays && m == WM_SYSCOMMAND && wp == SC_CLOSE) return 0;  // it refuses, as the saver does
        return std::nullopt;
    };
    HWND closes = windows.create(WS_POPUP | WS_VISIBLE, 100, 0, 50, 50);
    plat::InputEvent e;
    e.kind = Kind::CloseRequest;
    // A close request names its window by the raw handle value, and the same event object is
    // reused for the second one.
    e.window = stays.value;
    backend().pushInputNow(e);
    e.window = closes.value;
    backend().pushInputNow(e);
    EXPECT_FALSE(RunUntilIdle());
    EXPECT_TRUE(IsWindow(stays));
    EXPECT_FALSE(IsWindow(closes));

    // Without a display every window is closed and the loop ends.
    e.kind = Kind::DisplayLost;
    backend().pushInputNow(e);
    // Without the handler the window no longer refuses, so default handling can close it.
    windows.handler = nullptr;
    EXPECT_EQ(RunUntilQuit(), 0);
    EXPECT_FALSE(IsWindow(stays));
    // The log reaches back to the window's creation, so one WM_CLOSE in it also proves that the
    // refused request never became a WM_CLOSE.
    EXPECT_EQ(windows.messagesTo(stays, {WM_CLOSE, WM_DESTROY}), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
}

}  // namespace
