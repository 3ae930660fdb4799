// The keyboard focus and the activation of top-level windows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/layer_test.h"
#include "tests/support/recording_window.h"

namespace {

using ::testing::ElementsAre;
using sorane::testing::LayerTest;
using sorane::testing::Received;
using sorane::testing::RecordingWindows;

// Follows the focus and the active window through creation, SetFocus, SetActiveWindow, disabling,
// hiding, destruction and the desktop's own focus changes. The messages listed here are the ones
// compared; ActivationSince filters them out of the recorded log in order of arrival. A test notes
// the log's size, performs a step and compares what was added. Besides the messages, tests check
// GetFocus and GetActiveWindow, since a refused change must leave both as they were.
constexpr std::initializer_list<UINT> kActivation = {WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS,
                                                     WM_KILLFOCUS};

// One message as the test expects it: which, and its parameters.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    // In WM_ACTIVATE this is the other window of the change, or 0 if there is none.
    WORD lowLParam;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// GoogleTest finds this by its name and prints a failed comparison with it.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{window " << s.window.value << ", message 0x" << std::hex << s.message << std::dec << ", wParam "
        << s.wParam << ", low lParam " << s.lowLParam << "}";
}

class Focus : public LayerTest {
protected:
    RecordingWindows windows;

    // Takes the log size noted before a step, so that messages from the setup are left out.
    std::vector<Seen> ActivationSince(std::size_t start) {
        std::vector<Seen> out;
        for (std::size_t i = start; i < windows.log.size(); ++i) {
            const Received& r = windows.log[i];
            if (std::find(kActivation.begin(), kActivation.end(), r.message) != kActivation.end())
                out.push_back({r.window, r.message, r.wParam, LOWORD(DWORD(r.lParam))});
        }
        return out;
    }
};

TEST_F(Focus, SetFocusTellsBothWindowsAndRefusesWhatCannotTakeIt) {
    HWND top = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND one = windows.create(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
    HWND two = windows.create(WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, top);
    HWND hidden = windows.create(WS_CHILD, 40, 0, 10, 10, top);
    HWND disabled = windows.create(WS_CHILD | WS_VISIBLE | WS_DISABLED, 60, 0, 10, 10, top);
    // Showing the first top-level window has already given it the focus; the children take none
    // when they are created.
    ASSERT_EQ(GetFocus(), top);
    EXPECT_EQ(SetFocus(one), top);
    std::size_t mark = windows.log.size();
    EXPECT_EQ(SetFocus(two), one);
    // Each side is told of the other: the loser gets the new window in wParam, the winner the old
    // one.
    EXPECT_THAT(ActivationSince(mark),
                ElementsAre(Seen{one, WM_KILLFOCUS, two.value, 0}, Seen{two, WM_SETFOCUS, one.value, 0}));
    // A refusal returns null and sends the focus nowhere, so "two" still has it below.
    EXPECT_EQ(SetFocus(hidden), HWND());
    EXPECT_EQ(SetFocus(disabled), HWND());
    EXPECT_EQ(GetFocus(), two);
    // A null window is a valid request: it takes the focus from everyone and still returns the
    // previous holder.
    EXPECT_EQ(SetFocus(HWND()), two);
    EXPECT_EQ(GetFocus(), HWND());
    DestroyWindow(top);
}

TEST_F(Focus, ActivationMovesWithItsMessagesOnBothSides) {
    std::size_t mark = windows.log.size();
    HWND a = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // With nothing active before, the program itself is activated first and the focus comes last.
    EXPECT_THAT(ActivationSince(mark), ElementsAre(Seen{a, WM_ACTIVATEAPP, TRUE, 0}, Seen{a, WM_NCACTIVATE, TRUE, 0},
                                                   Seen{a, WM_ACTIVATE, WA_ACTIVE, 0}, Seen{a, WM_SETFOCUS, 0, 0}));
    mark = windows.log.size();
    HWND b = windows.create(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    EXPECT_EQ(GetActiveWindow(), b);
    // Both windows belong to the program, so WM_ACTIVATEAPP is not sent. The old window is
    // deactivated before the new one is activated, and the focus moves after both.
    EXPECT_THAT(ActivationSince(mark),
                ElementsAre(Seen{a, WM_NCACTIVATE, FALSE, 0}, Seen{a, WM_ACTIVATE, WA_INACTIVE, b.value},
                            Seen{b, WM_NCACTIVATE, TRUE, 0}, Seen{b, WM_ACTIVATE, WA_ACTIVE, a.value},
                            Seen{a, WM_KILLFOCUS, b.value, 0}, Seen{b, WM_SETFOCUS, a.value, 0}));
    mark = windows.log.size();
    EXPECT_EQ(SetActiveWindow(a), b);
    EXPECT_EQ(GetFocus(), a);
    // The same six messages as before, with the windows exchanged.
    EXPECT_EQ(ActivationSince(mark).size(), 6u);
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST_F(Focus, AZeroAnswerToNcActivateKeepsTheWindowActive) {
    // Created before the handler is set, so its own activation goes through as usual.
    HWND stubborn = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    bool refuse = true;
    windows.handler = [&](HWND w, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        // Only the deactivation is refused, where wParam is zero; the window still accepts being
        // activated.
        if (w == stubborn && m == WM_NCACTIVATE && !wp && refuse) return 0;
        return std::nullopt;
    };
    HWND other = windows.create(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    EXPECT_EQ(GetActiveWindow(), stubborn) << "shown, but not activated";
    // Null reports the refusal, since no window gave up the activation.
    EXPECT_EQ(SetActiveWindow(other), HWND());
    EXPECT_EQ(GetActiveWindow(), stubborn);
    EXPECT_EQ(GetFocus(), stubborn);
    // The active window is asked first, so its refusal comes before the other has heard anything.
    EXPECT_TRUE(windows.messagesTo(other, {WM_ACTIVATE, WM_NCACTIVATE}).empty());
    EXPECT_TRUE(windows.messagesTo(stubborn, {WM_ACTIVATE}).size() == 1) << "only its own activation";
    refuse = false;
    EXPECT_EQ(SetActiveWindow(other), stubborn);
    EXPECT_EQ(GetActiveWindow(), other);
    DestroyWindow(stubborn);
    DestroyWindow(other);
}

TEST_F(Focus, TheProgramLosingAndRegainingTheDesktopsFocus) {
    HWND w = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    plat::InputEvent e;
    e.kind = plat::InputEvent::Kind::FocusLost;
    backend().pushInputNow(e);
    // The event is queued but not yet handled, so the mark still lies before its messages.
    std::size_t mark = windows.log.size();
    RunUntilIdle();
    // No window takes over, so the low word is 0, and the program is told after its window and
    // before the focus goes.
    EXPECT_THAT(ActivationSince(mark),
                ElementsAre(Seen{w, WM_NCACTIVATE, FALSE, 0}, Seen{w, WM_ACTIVATE, WA_INACTIVE, 0},
                            Seen{w, WM_ACTIVATEAPP, FALSE, 0}, Seen{w, WM_KILLFOCUS, 0, 0}));
    EXPECT_EQ(GetActiveWindow(), HWND());
    EXPECT_EQ(GetFocus(), HWND());
    e.kind = plat::InputEvent::Kind::FocusGained;
    backend().pushInputNow(e);
    mark = windows.log.size();
    RunUntilIdle();
    // The window that was active at the loss gets the activation back without a call from the
    // test.
    EXPECT_THAT(ActivationSince(mark), ElementsAre(Seen{w, WM_ACTIVATEAPP, TRUE, 0}, Seen{w, WM_NCACTIVATE, TRUE, 0},
                                                   Seen{w, WM_ACTIVATE, WA_ACTIVE, 0}, Seen{w, WM_SETFOCUS, 0, 0}));
    EXPECT_EQ(GetActiveWindow(), w);

    // A window that will not look inactive stays active through the loss.
    windows.handler = [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_NCACTIVATE && !wp) return 0;
        return std::nullopt;
    };
    e.kind = plat::InputEvent::Kind::FocusLost;
    backend().pushInputNow(e);
    mark = windows.log.size();
    RunUntilIdle();
    // The refusal ends the sequence at its first message, so neither the program nor the focus
    // hears of the loss.
    EXPECT_THAT(ActivationSince(mark), ElementsAre(Seen{w, WM_NCACTIVATE, FALSE, 0}));
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(GetFocus(), w);
    // Removed first, so that the destruction does not meet the refusal.
    windows.handler = nullptr;
    DestroyWindow(w);
}

TEST_F(Focus, DisablingTheFocusWindowTakesTheFocusAway) {
    HWND top = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND field = windows.create(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
    SetFocus(field);
    // The result tells whether the window was disabled before the call, hence false here and true
    // further down.
    EXPECT_FALSE(EnableWindow(field, FALSE)) << "it was enabled";
    EXPECT_EQ(GetFocus(), HWND());
    EXPECT_FALSE(IsWindowEnabled(field));
    // The window hears of being disabled before it loses the focus.
    EXPECT_THAT(windows.messagesTo(field, {WM_ENABLE, WM_KILLFOCUS}), ElementsAre(WM_ENABLE, WM_KILLFOCUS));
    EXPECT_EQ(windows.all(WM_ENABLE)[0].wParam, FALSE);
    EXPECT_TRUE(EnableWindow(field, TRUE)) << "it was disabled";
    // Null here means that nobody had the focus. A refusal returns the same, so the next line is
    // what proves the change.
    EXPECT_EQ(SetFocus(field), HWND());
    EXPECT_EQ(GetFocus(), field);
    DestroyWindow(top);
}

TEST_F(Focus, ClosingAnOwnedPopupGivesTheActivationBackToItsOwner) {
    HWND owner = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, HWND(), WS_EX_TOPMOST);
    HWND bystander = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    // Creating the bystander made it active, so the owner has to be activated again.
    SetActiveWindow(owner);
    // As a modal dialog does it: the owner is disabled while the popup is up.
    EnableWindow(owner, FALSE);
    HWND popup = windows.create(WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 100, owner);
    EXPECT_EQ(GetActiveWindow(), popup);
    // Enabled before the popup goes, because a disabled owner could not take the activation back.
    EnableWindow(owner, TRUE);
    DestroyWindow(popup);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);

    // The owner is hidden but still exists, so the bystander is the one window left that can be
    // active.
    ShowWindow(owner, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), bystander) << "hiding passes the activation on";
    DestroyWindow(bystander);
    EXPECT_EQ(GetActiveWindow(), HWND()) << "nothing left that can take it";
    DestroyWindow(owner);
}

}  // namespace
