// Painting: update regions, WM_PAINT, contexts of windows, the frame and
// caption, and what the backend is shown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "tests/support/layer_test.h"
#include "tests/support/recording_window.h"

namespace {

using ::testing::ElementsAre;
using sorane::testing::LayerTest;
using sorane::testing::Received;
using sorane::testing::RecordingWindows;

// Screen pixels read as 0xRRGGBB, while GDI's RGB() keeps red in the low byte. Black and white are
// the same in both; blue is 0x0000FF here but RGB(0, 0, 255) to GetPixel. The tests create
// windows, let the loop paint them, and then check the logged messages, the pixels of a device
// context or the composed screen, which is why RunUntilIdle comes before screenPixel is read.
constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

class Painting : public LayerTest {
protected:
    // How many pixels of the screen's rectangle have the colour.
    int CountOnScreen(plat::PixelRect r, std::uint32_t colour) {
        // The right and bottom edges are left out, as in Win32 rectangles, so {50, 50, 70, 60}
        // counts 20 * 10 = 200 pixels.
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += backend().screenPixel(x, y) == colour;
        return n;
    }
};

TEST_F(Painting, PaintComesAfterPostedMessagesAndErasesOnlyWhenAsked) {
    RecordingWindows windows(0, HBRUSH(GetStockObject(WHITE_BRUSH)));
    PAINTSTRUCT seen{};
    windows.handler = [&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT) return std::nullopt;
        // BeginPaint fills in the paint data and validates the update region. The data is kept
        // outside the handler, so the test sees what the latest WM_PAINT got.
        BeginPaint(w, &seen);
        EndPaint(w, &seen);
        return 0;
    };
    HWND w = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
    RunUntilIdle();
    EXPECT_TRUE(seen.fErase == FALSE) << "the class brush erased it";
    EXPECT_EQ(seen.rcPaint.right, 100);
    EXPECT_EQ(seen.rcPaint.bottom, 80);
    // Creation and the first full paint have logged their own messages, which would spoil the
    // order checked below.
    windows.log.clear();

    RECT part{10, 10, 20, 30};
    // With FALSE the background is left alone, so the list below expects no WM_ERASEBKGND.
    InvalidateRect(w, &part, FALSE);
    PostMessage(w, WM_USER, 0, 0);
    SetTimer(w, 1, 1, nullptr);
    // Makes the 1 ms timer due before the loop runs, so that message, paint and timer are all
    // waiting at once and the order comes from their priority: posted, paint, timer.
    backend().advanceClock(5);
    RunUntilIdle();
    KillTimer(w, 1);
    EXPECT_THAT(windows.messagesTo(w, {WM_USER, WM_PAINT, WM_ERASEBKGND, WM_TIMER}),
                ElementsAre(WM_USER, WM_PAINT, WM_TIMER));
    EXPECT_EQ(seen.rcPaint.left, 10);
    EXPECT_EQ(seen.rcPaint.bottom, 30);
    DestroyWindow(w);
}

TEST_F(Painting, WithoutABrushTheProgramIsToldToErase) {
    // The class has no background brush, so the default erasing does nothing and BeginPaint passes
    // the task on by setting fErase.
    RecordingWindows windows;
    PAINTSTRUCT seen{};
    windows.handler = [&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT) return std::nullopt;
        BeginPaint(w, &seen);
        EndPaint(w, &seen);
        return 0;
    };
    HWND w = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
    RunUntilIdle();
    EXPECT_TRUE(seen.fErase == TRUE);
    EXPECT_EQ(windows.messagesTo(w, {WM_PAINT}).size(), 1u) << "painted once, then valid";
    DestroyWindow(w);
}

TEST_F(Painting, ParentsPaintBeforeTheirChildren) {
    RecordingWindows windows;
    HWND top = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND child = windows.create(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, top);
    HWND grandchild = windows.create(WS_CHILD | WS_VISIBLE, 1, 1, 5, 5, child);
    RunUntilIdle();
    std::vector<HWND> painted;
    for (const Received& r : windows.all(WM_PAINT)) painted.push_back(r.window);
    // The order goes from the outside in, so a parent's drawing cannot end up on top of what its
    // children have painted.
    EXPECT_THAT(painted, ElementsAre(top, child, grandchild));
    windows.log.clear();
    InvalidateRect(top, nullptr, TRUE);  // covers the children: they paint again too
    RunUntilIdle();
    painted.clear();
    for (const Received& r : windows.all(WM_PAINT)) painted.push_back(r.window);
    EXPECT_THAT(painted, ElementsAre(top, child, grandchild));
    DestroyWindow(top);
}

TEST_F(Painting, WindowsAreComposedInZOrderAndChildrenDrawOnlyInsideThemselves) {
    RecordingWindows windows(0, HBRUSH(GetStockObject(WHITE_BRUSH)));
    HWND lower = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND child = windows.create(WS_CHILD | WS_VISIBLE, 50, 50, 20, 10, lower);
    HWND upper = windows.create(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, HWND(), WS_EX_TOPMOST);
    RunUntilIdle();
    HDC dc = GetDC(child);
    // Reaches far beyond the child on every side, so that clipping alone decides which pixels turn
    // black.
    RECT huge{-1000, -1000, 1000, 1000};
    FillRect(dc, &huge, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(child, dc);
    dc = GetDC(upper);
    // Fills the upper window's corner, (100, 100) to (150, 150) on the screen, where it overlaps
    // the lower window. The point (120, 120) checked below lies inside it.
    RECT some{0, 0, 50, 50};
    FillRect(dc, &some, HBRUSH(GetStockObject(GRAY_BRUSH)));
    ReleaseDC(upper, dc);
    RunUntilIdle();
    EXPECT_EQ(CountOnScreen({50, 50, 70, 60}, kBlack), 200) << "the child's rectangle";
    EXPECT_EQ(CountOnScreen({0, 0, 100, 100}, kBlack), 200) << "nothing outside it";
    EXPECT_EQ(backend().screenPixel(120, 120), 0x808080u) << "the upper window covers the lower";
    EXPECT_EQ(backend().screenPixel(199, 160), kWhite) << "the upper window's own white";
    // Right of the lower window, which ends at 200, and above the upper one, which starts at 100,
    // so the desktop shows.
    EXPECT_EQ(backend().screenPixel(250, 50), plat::HeadlessBackend::kDesktopColour);
    DestroyWindow(lower);
    DestroyWindow(upper);
}

TEST_F(Painting, TheCaptionShowsWhetherTheWindowIsActive) {
    RecordingWindows windows(0, HBRUSH(GetStockObject(WHITE_BRUSH)));
    HWND w = windows.create(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 10, 10, 300, 100, HWND(),
                            WS_EX_DLGMODALFRAME, 0, "ソラネ");
    RunUntilIdle();
    // The modal frame: outline, two rows of face, inner line; then the caption bar.
    EXPECT_EQ(backend().screenPixel(10, 10), kBlack);
    EXPECT_EQ(backend().screenPixel(11, 11), 0xC0C0C0u);
    EXPECT_EQ(backend().screenPixel(13, 13), kBlack);
    // The frame is 4 pixels wide, the system-menu box takes 20 more and the bar is 19 high, which
    // gives x from 34 to 306 and y from 14 to 33: 272 * 19 = 5168 pixels.
    plat::PixelRect bar{10 + 4 + 20, 10 + 4, 10 + 300 - 4, 10 + 4 + 19};  // right of the system-menu box
    int barPixels = bar.width() * bar.height();
    int activeBlue = CountOnScreen(bar, 0x000080);
    int activeText = CountOnScreen(bar, kWhite);
    EXPECT_GT(activeText, 20) << "the title is drawn";
    // Background and text together fill the bar exactly, so the title is drawn in one solid
    // colour, without blended edges.
    EXPECT_EQ(activeBlue + activeText, barPixels);
    EXPECT_EQ(backend().screenPixel(10 + 4 + 9, 10 + 4 + 9), kWhite) << "the system-menu bar";
    EXPECT_EQ(backend().screenPixel(10 + 150, 10 + 4 + 19), kBlack) << "the line under the caption";

    // A new visible popup takes the activation. It starts at x = 400, clear of the first window,
    // which ends at 310, so it hides none of the bar being counted.
    HWND other = windows.create(WS_POPUP | WS_VISIBLE, 400, 0, 50, 50);
    RunUntilIdle();
    EXPECT_EQ(CountOnScreen(bar, 0x808080) + CountOnScreen(bar, 0xC0C0C0), barPixels) << "grey when inactive";
    EXPECT_EQ(CountOnScreen(bar, 0xC0C0C0), activeText) << "the same title in light grey";

    SetActiveWindow(w);
    SetWindowText(w, "");
    RunUntilIdle();
    EXPECT_EQ(CountOnScreen(bar, 0x000080), barPixels) << "an empty title";
    DestroyWindow(w);
    DestroyWindow(other);
}

TEST_F(Painting, TheDesktopHasAContextButIsNotShown) {
    HDC dc = GetDC(HWND());
    ASSERT_TRUE(dc);
    // The last pixel of the 640 by 480 screen, so the desktop's context covers the whole of it.
    // The drawing can be read back from the context, but the screen below still shows the plain
    // desktop colour.
    EXPECT_EQ(SetPixel(dc, 639, 479, RGB(255, 0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 639, 479), RGB(255, 0, 0));
    EXPECT_EQ(ReleaseDC(HWND(), dc), 1);
    EXPECT_EQ(ReleaseDC(HWND(), dc), 0) << "released once";
    RunUntilIdle();
    EXPECT_EQ(backend().screenPixel(639, 479), plat::HeadlessBackend::kDesktopColour);
}

TEST_F(Painting, AWindowDcDrawsOnTheFrameToo) {
    RecordingWindows windows;
    HWND w = windows.create(WS_POPUP | WS_BORDER | WS_VISIBLE, 20, 20, 50, 50);
    RunUntilIdle();
    // Both contexts draw on the same window and differ in origin: (20, 20) on the screen for the
    // whole window and (21, 21) for the client area. Pixel (0, 0) of the client is therefore (1,
    // 1) here.
    HDC whole = GetWindowDC(w);
    HDC client = GetDC(w);
    EXPECT_EQ(GetPixel(whole, 0, 0), RGB(0, 0, 0)) << "the border";
    SetPixel(client, 0, 0, RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(whole, 1, 1), RGB(0, 0, 255)) << "the client area starts inside the border";
    ReleaseDC(w, whole);
    ReleaseDC(w, client);
    RunUntilIdle();
    EXPECT_EQ(backend().screenPixel(21, 21), 0x0000FFu);
    DestroyWindow(w);
}

TEST_F(Painting, AChildsBorderSurvivesItsParentsRepainting) {
    RecordingWindows windows(0, HBRUSH(GetStockObject(WHITE_BRUSH)));
    HWND top = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    windows.create(WS_CHILD | WS_BORDER | WS_VISIBLE, 10, 10, 30, 20, top);
    // The first round checks the first painting, the second the repainting caused by the
    // InvalidateRect at the end of the first.
    for (int round = 0; round < 2; ++round) {
        RunUntilIdle();
        // Two full rows of 30 and two columns of 18, since the corners belong to the rows: 60 + 36
        // = 96 black pixels. What is left inside is 28 by 18.
        EXPECT_EQ(CountOnScreen({10, 10, 40, 30}, kBlack), 2 * 30 + 2 * 18) << "the border, round " << round;
        EXPECT_EQ(CountOnScreen({11, 11, 39, 29}, kWhite), 28 * 18);
        InvalidateRect(top, nullptr, TRUE);  // the parent erases over the child's place
    }
    DestroyWindow(top);
}

}  // namespace
