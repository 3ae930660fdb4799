// Rectangles, frames, coordinates, relations and the z-order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/layer_test.h"
#include "tests/support/recording_window.h"

namespace {

using ::testing::ElementsAre;
using sorane::testing::LayerTest;
using sorane::testing::RecordingWindows;

// Creates windows of known style and position on a 640 by 480 headless screen and checks what the
// geometry, hit-test and relation calls report about them. Frame sizes are run as parameterised
// cases on the same fixture. The z-order test reads the top-level windows twice: by walking them
// through GetWindow, front to back, and from the views handed to the backend, back to front. Tests
// destroy their parents and owners at the end, which takes children and owned windows along.
class WindowGeometry : public LayerTest {
protected:
    RecordingWindows windows;

    // Steps from one child of the desktop to the front of the sibling list, then follows
    // GW_HWNDNEXT until a null handle ends the walk.
    std::vector<HWND> TopLevelsTopFirst() {
        std::vector<HWND> order;
        for (HWND w = GetWindow(GetWindow(GetDesktopWindow(), GW_CHILD), GW_HWNDFIRST); w;
             w = GetWindow(w, GW_HWNDNEXT))
            order.push_back(w);
        return order;
    }
};

// Only left and top are given because the right and bottom frame is as thick as the left one; a
// caption adds height at the top alone.
struct FrameCase {
    const char* name;
    DWORD style;
    DWORD exStyle;
    int left, top;  // where the client area starts in the window
};

class FrameSizes : public WindowGeometry, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameSizes, ClientAreaLiesInsideTheFrame) {
    const FrameCase& c = GetParam();
    HWND w = windows.create(c.style, 100, 50, 200, 150, HWND(), c.exStyle);
    RECT client, window;
    GetClientRect(w, &client);
    GetWindowRect(w, &window);
    EXPECT_EQ(window.left, 100);
    EXPECT_EQ(window.bottom, 200);
    // ModalCaption, with left 4 and top 24, leaves 200 - 8 = 192 across and 150 - 24 - 4 = 122
    // down.
    EXPECT_EQ(client.right, 200 - 2 * c.left);
    EXPECT_EQ(client.bottom, 150 - c.top - c.left);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin.x, 100 + c.left);
    EXPECT_EQ(origin.y, 50 + c.top);
    // AdjustWindowRectEx gives back the window for that client area.
    RECT r = client;
    // The rectangle starts at the client origin 0,0, so a frame pushes its left and top below
    // zero. Only the size can be compared with the window's.
    AdjustWindowRectEx(&r, c.style, FALSE, c.exStyle);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 150);
    DestroyWindow(w);
}

// Where there is a caption, top is the frame plus the 20 pixels of SM_CYCAPTION: 1 + 20 = 21 and 4
// + 20 = 24. The lambda turns the case name into the test name, so names must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Styles, FrameSizes,
    ::testing::Values(FrameCase{"Bare", WS_POPUP, 0, 0, 0}, FrameCase{"Border", WS_POPUP | WS_BORDER, 0, 1, 1},
                      FrameCase{"Caption", WS_POPUP | WS_CAPTION, 0, 1, 21},
                      FrameCase{"DialogFrame", WS_POPUP | WS_DLGFRAME, 0, 4, 4},
                      FrameCase{"ModalCaption", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, 4, 24}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowGeometry, MetricsReportTheFrameAndTheScreen) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 20);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_PENWINDOWS), 0);
}

TEST_F(WindowGeometry, ChildCoordinatesAndHitsGoThroughTheParents) {
    HWND top = windows.create(WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 100, 300, 200);
    HWND child = windows.create(WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 20, 100, 50, top, 0, 7);
    HWND inner = windows.create(WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, child);
    POINT p{0, 0};
    ClientToScreen(inner, &p);
    // One window at a time: 100 + 1 is the left of top's client area, 10 + 1 more reaches the
    // child's, and 5 more reaches inner.
    EXPECT_EQ(p.x, 100 + 1 + 10 + 1 + 5);
    EXPECT_EQ(p.y, 100 + 1 + 20 + 1 + 5);
    // The child's client area starts at 112,122 on the screen, so 117,127 becomes 5,5.
    ScreenToClient(child, &p);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 5);
    RECT r;
    GetWindowRect(child, &r);
    // The window rectangle includes the border, so it starts one pixel before the client area at
    // 112.
    EXPECT_EQ(r.left, 111);
    EXPECT_EQ(r.top, 121);

    EXPECT_EQ(WindowFromPoint({117, 127}), inner);
    EXPECT_EQ(WindowFromPoint({111, 121}), child) << "the child's border";
    EXPECT_EQ(WindowFromPoint({105, 105}), top);
    EXPECT_EQ(WindowFromPoint({50, 50}), HWND());
    ShowWindow(inner, SW_HIDE);
    EXPECT_EQ(WindowFromPoint({117, 127}), child) << "a hidden window is not hit";

    MoveWindow(child, 50, 60, 100, 50, TRUE);
    GetWindowRect(child, &r);
    // A child is moved in its parent's client coordinates: 101 + 50 = 151 across and 101 + 60 =
    // 161 down.
    EXPECT_EQ(r.left, 151);
    EXPECT_EQ(r.top, 161);
    DestroyWindow(top);
}

TEST_F(WindowGeometry, WordsAndRelations) {
    HWND owner = windows.create(WS_POPUP, 0, 0, 100, 100);
    HWND popup = windows.create(WS_POPUP, 0, 0, 10, 10, owner);
    HWND first = windows.create(WS_CHILD, 0, 0, 10, 10, owner, 0, 101);
    HWND second = windows.create(WS_CHILD, 0, 0, 10, 10, owner, 0, 102);
    EXPECT_EQ(GetWindowWord(first, GWW_HWNDPARENT), owner.value);
    EXPECT_EQ(GetWindowWord(popup, GWW_HWNDPARENT), owner.value) << "a popup's owner";
    EXPECT_EQ(GetWindowWord(owner, GWW_HWNDPARENT), 0);
    EXPECT_EQ(GetWindowWord(second, GWW_ID), 102);
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetWindow(owner, GW_CHILD), first) << "children in the order they were made";
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), HWND());
    EXPECT_EQ(DWORD(GetWindowLong(first, GWL_STYLE)), WS_CHILD);
    SetWindowLong(first, GWL_STYLE, LONG(WS_CHILD | WS_BORDER));
    EXPECT_EQ(DWORD(GetWindowLong(first, GWL_STYLE)), WS_CHILD | WS_BORDER);
    RECT client;
    GetClientRect(first, &client);
    // The client area follows the style without a move or resize: 10 less one border pixel on both
    // sides is 8.
    EXPECT_EQ(client.right, 8) << "the new border takes its place";
    DestroyWindow(owner);
}

TEST_F(WindowGeometry, TopmostWindowsStayAboveAndOwnedWindowsAboveTheirOwners) {
    HWND saver = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, HWND(), WS_EX_TOPMOST);
    HWND plain = windows.create(WS_POPUP | WS_VISIBLE, 10, 10, 50, 50);
    EXPECT_THAT(TopLevelsTopFirst(), ElementsAre(saver, plain)) << "a new ordinary window stays under the top-most";
    // Created without WS_EX_TOPMOST, it still stands above the top-most window because that window
    // owns it.
    HWND prompt = windows.create(WS_POPUP | WS_VISIBLE, 100, 100, 50, 50, saver);
    EXPECT_THAT(TopLevelsTopFirst(), ElementsAre(prompt, saver, plain)) << "owned by the top-most window";
    // Raising an ordinary window moves it only among the ordinary ones, so here nothing changes.
    BringWindowToTop(plain);
    EXPECT_THAT(TopLevelsTopFirst(), ElementsAre(prompt, saver, plain));
    HWND other = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
    HWND otherOwned = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, other);
    BringWindowToTop(plain);
    // Plain passes both ordinary windows, and otherOwned keeps its place directly above its owner.
    EXPECT_THAT(TopLevelsTopFirst(), ElementsAre(prompt, saver, plain, otherOwned, other));
    BringWindowToTop(other);
    EXPECT_THAT(TopLevelsTopFirst(), ElementsAre(prompt, saver, otherOwned, other, plain))
        << "the owner comes up with what it owns above it";
    // The backend is shown the same order, bottom first.
    RunUntilIdle();
    std::vector<std::uint16_t> shown;
    for (const plat::TopLevelView& v : backend().lastViews()) shown.push_back(v.window);
    EXPECT_THAT(shown, ElementsAre(plain.value, other.value, otherOwned.value, saver.value, prompt.value));
    // Views run from the bottom, so index 3 is saver, which is top-most and covers the screen.
    // Index 4 is prompt, in front of it but only 50 by 50.
    EXPECT_TRUE(backend().lastViews()[3].topmostFullScreen);
    EXPECT_FALSE(backend().lastViews()[4].topmostFullScreen);
    // Destroying saver takes prompt along, and destroying other takes otherOwned, so three calls
    // remove all five windows.
    DestroyWindow(saver);
    DestroyWindow(plain);
    DestroyWindow(other);
}

TEST_F(WindowGeometry, WindowsTooSmallForTheirFrameOrOfNegativeSizeHaveNoClientArea) {
    HWND tiny = windows.create(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 10, 10, 5, 5, HWND(), 0, 0, "x");
    HWND negative = windows.create(WS_POPUP | WS_VISIBLE, 10, 10, -20, -1);
    RECT r;
    GetClientRect(tiny, &r);
    // 5 less a border pixel on both sides leaves 3.
    EXPECT_EQ(r.right, 3) << "inside the borders";
    // 5 - 21 - 1 would be negative; the height stops at 0 instead.
    EXPECT_EQ(r.bottom, 0) << "the caption takes all the height";
    GetWindowRect(negative, &r);
    EXPECT_EQ(r.right - r.left, 0);
    EXPECT_EQ(r.bottom - r.top, 0);
    InvalidateRect(tiny, nullptr, TRUE);
    EXPECT_FALSE(RunUntilIdle()) << "nothing to paint, and no endless WM_PAINT";
    EXPECT_EQ(backend().screenPixel(10, 10), 0x000000u) << "the frame, cut to the window";
    // The window covers columns 10 to 14, so 15 is the first pixel to its right and must keep the
    // desktop colour even though frame and title need more room.
    EXPECT_EQ(backend().screenPixel(15, 10), plat::HeadlessBackend::kDesktopColour);
    DestroyWindow(tiny);
    DestroyWindow(negative);
}

}  // namespace
