// Timers on the virtual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/layer_test.h"
#include "tests/support/recording_window.h"

namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using sorane::testing::LayerTest;
using sorane::testing::RecordingWindows;

// Runs the timers of two windows on the backend's virtual clock, so tick times can be compared
// exactly. The handler installed in SetUp files the message time of a WM_TIMER under the window
// that got it and then calls onTick, through which a test can make a tick slow or run a nested
// loop inside it. Tests set timers, let time pass with RunFor or advanceClock, and compare the
// recorded times. Timers with their own procedure bypass this record and are noted in ProcCalls.
class Timers : public LayerTest {
protected:
    RecordingWindows windows;
    HWND a, b;
    std::vector<DWORD> ticksOfA, ticksOfB;
    std::function<void(HWND)> onTick;

    void SetUp() override {
        LayerTest::SetUp();
        a = windows.create(WS_POPUP, 0, 0, 10, 10);
        b = windows.create(WS_POPUP, 0, 0, 10, 10);
        windows.handler = [this](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_TIMER) return std::nullopt;
            (w == a ? ticksOfA : ticksOfB).push_back(GetMessageTime());
            // Called after the time is recorded, so a hook finds the current tick already counted;
            // the slow-tick test relies on this when it compares the size with 1.
            if (onTick) onTick(w);
            return 0;
        };
    }
    void TearDown() override {
        DestroyWindow(a);
        DestroyWindow(b);
        LayerTest::TearDown();
    }
};

// Times 50, 100, 150 give gaps 50, 50. Starting at 1 keeps an empty list from underflowing; fewer
// than two times give no gaps, which Each would accept, so check the number of ticks first.
std::vector<DWORD> Gaps(const std::vector<DWORD>& times) {
    std::vector<DWORD> gaps;
    for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
    return gaps;
}

TEST_F(Timers, TicksComeEveryPeriod) {
    EXPECT_EQ(SetTimer(a, 200, 50, nullptr), 200);
    RunFor(1010);
    // 1010 / 50 gives 20 whole periods, the last ending at 1000.
    ASSERT_EQ(ticksOfA.size(), 20u);
    EXPECT_EQ(ticksOfA.front(), 50u);
    EXPECT_THAT(Gaps(ticksOfA), Each(50u));
    KillTimer(a, 200);
}

TEST_F(Timers, ASlowTickLeavesNoBacklog) {
    SetTimer(a, 1, 50, nullptr);
    // The first tick takes 130 ms: one tick follows at once, then the period
    // counts from when that tick was taken, without a burst to catch up.
    onTick = [this](HWND) {
        if (ticksOfA.size() == 1) backend().advanceClock(130);
    };
    RunFor(400);
    // The tick at 50 lasts until 180. The periods that ended at 100 and 150 merge into the one
    // tick taken there, and the next after 380 would be 430, beyond the run.
    EXPECT_THAT(ticksOfA, ElementsAre(50, 180, 230, 280, 330, 380));
    KillTimer(a, 1);
}

TEST_F(Timers, AtMostOneMessageIsPendingPerTimer) {
    SetTimer(a, 1, 10, nullptr);
    SetTimer(b, 1, 10, nullptr);
    backend().advanceClock(1000);  // a hundred periods pass without anyone asking
    MSG msg;
    std::vector<HWND> got;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) got.push_back(msg.hwnd);
    EXPECT_THAT(got, ElementsAre(a, b));
    KillTimer(a, 1);
    KillTimer(b, 1);
}

TEST_F(Timers, KillStopsAndSettingAgainReplaces) {
    SetTimer(a, 1, 100, nullptr);
    SetTimer(a, 1, 30, nullptr);  // the same timer, a new period
    RunFor(100);
    EXPECT_THAT(ticksOfA, ElementsAre(30, 60, 90));
    EXPECT_TRUE(KillTimer(a, 1));
    EXPECT_FALSE(KillTimer(a, 1));
    RunFor(100);
    EXPECT_EQ(ticksOfA.size(), 3u);
    HWND gone = windows.create(WS_POPUP, 0, 0, 1, 1);
    DestroyWindow(gone);
    EXPECT_EQ(SetTimer(gone, 1, 10, nullptr), 0);
}

TEST_F(Timers, ANestedLoopKeepsDeliveringEveryWindowsTimers) {
    SetTimer(a, 1, 40, nullptr);
    SetTimer(b, 2, 25, nullptr);
    std::size_t bTicksInside = 0;
    bool inside = false;
    onTick = [&](HWND w) {
        // Ticks of a that arrive inside the nested loop come back here; without the flag they
        // would open further loops.
        if (w != a || inside) return;
        // A modal loop of our own, as a dialog box runs one, inside a's tick.
        inside = true;
        // At a's first tick, at 40, b has ticked once, at 25. The loop then runs until b's ticks
        // at 50, 75, 100 and 125, while a falls due at 80 and 120.
        std::size_t bBefore = ticksOfB.size(), aBefore = ticksOfA.size();
        MSG msg;
        while (ticksOfB.size() < bBefore + 4 && GetMessage(&msg, HWND(), 0, 0)) DispatchMessage(&msg);
        bTicksInside = ticksOfB.size() - bBefore;
        EXPECT_GT(ticksOfA.size(), aBefore) << "a's own timer too, re-entrantly";
        inside = false;
    };
    RunFor(200);
    EXPECT_EQ(bTicksInside, 4u);
    KillTimer(a, 1);
    KillTimer(b, 2);
}

// A timer procedure is a plain function and cannot reach the fixture, so its calls go into this
// static list. The list outlives a test, which is why the test clears it first.
std::vector<std::pair<HWND, UINT>>& ProcCalls() {
    static std::vector<std::pair<HWND, UINT>> calls;
    return calls;
}

void Proc(HWND w, UINT message, UINT id, DWORD) {
    EXPECT_EQ(message, WM_TIMER);
    ProcCalls().emplace_back(w, id);
}

TEST_F(Timers, ATimerProcedureIsCalledInsteadOfTheWindow) {
    ProcCalls().clear();
    SetTimer(a, 7, 20, Proc);
    // Without a window, the returned id is the one that counts: the procedure receives it and
    // KillTimer takes it, whatever id was asked for.
    UINT loose = SetTimer(HWND(), 99, 30, Proc);
    EXPECT_NE(loose, 0);
    RunFor(65);
    // Timer 7 is due at 20, 40 and 60, the loose one at 30 and 60. At 60 both are due and the one
    // set first is served first.
    EXPECT_THAT(ProcCalls(), ElementsAre(std::pair(a, UINT(7)), std::pair(HWND(), loose), std::pair(a, UINT(7)),
                                         std::pair(a, UINT(7)), std::pair(HWND(), loose)));
    EXPECT_TRUE(ticksOfA.empty());
    KillTimer(a, 7);
    KillTimer(HWND(), loose);
    // A posted WM_TIMER naming a procedure of no live timer calls nothing.
    MSG fake{a, WM_TIMER, 7, reinterpret_cast<LPARAM>(&Proc), 0, {}};
    DispatchMessage(&fake);
    EXPECT_EQ(ProcCalls().size(), 5u);
}

}  // namespace
