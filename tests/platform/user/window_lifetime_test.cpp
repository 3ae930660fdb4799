// Classes, creation and destruction of windows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/layer_test.h"
#include "tests/support/recording_window.h"

namespace {

using ::testing::ElementsAre;
using sorane::testing::LayerTest;
using sorane::testing::RecordingWindows;

// Follows windows from class registration through creation to destruction, checking messages,
// return values and object counts on the way. The class test registers this procedure, which
// leaves its messages to DefWindowProc. Most other tests use RecordingWindows, whose handler can
// answer a message and whose log is read afterwards. When the handler is set matters: set before a
// create call, it also sees the messages sent from inside that call.
LRESULT Plain(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

// Fields not set here stay zero. The name is kept as a pointer, so the string must live until the
// structure has been used; the callers pass literals.
WNDCLASS ClassNamed(LPCSTR name, HINSTANCE instance = HINSTANCE()) {
    WNDCLASS wc{};
    wc.lpfnWndProc = Plain;
    wc.hInstance = instance;
    wc.lpszClassName = name;
    return wc;
}

class WindowLifetime : public LayerTest {};

TEST_F(WindowLifetime, ClassesAreNamedWithoutRegardToCasePerInstance) {
    WNDCLASS first = ClassNamed("Sample", HINSTANCE(7));
    ASSERT_NE(RegisterClass(&first), 0);
    WNDCLASS again = ClassNamed("SAMPLE", HINSTANCE(7));
    EXPECT_EQ(RegisterClass(&again), 0) << "the same name for the same instance";
    WNDCLASS otherInstance = ClassNamed("sample", HINSTANCE(8));
    EXPECT_NE(RegisterClass(&otherInstance), 0);

    // Another spelling still finds the class, and instance 7 selects between the two classes that
    // now share the name.
    HWND w = CreateWindow("sAmPlE", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(7), nullptr);
    EXPECT_TRUE(w);
    EXPECT_FALSE(UnregisterClass("Sample", HINSTANCE(7))) << "a window of the class still exists";
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("sample", HINSTANCE(7)));
    EXPECT_FALSE(UnregisterClass("sample", HINSTANCE(7)));
    // Removing the class of instance 7 left the one of instance 8 registered under the same name.
    EXPECT_TRUE(UnregisterClass("sample", HINSTANCE(8)));

    EXPECT_FALSE(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr));
    WNDCLASS noProc = ClassNamed("NoProc");
    noProc.lpfnWndProc = nullptr;
    EXPECT_EQ(RegisterClass(&noProc), 0);
}

TEST_F(WindowLifetime, CreateSendsCreateFromInsideTheCallWithTheWindowUsable) {
    RecordingWindows windows;
    bool sawCreate = false;
    HWND parent = windows.create(WS_POPUP, 10, 20, 100, 80);
    // Set only after the parent exists, so sawCreate and the checks below concern the child alone.
    windows.handler = [&](HWND w, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (m != WM_CREATE) return std::nullopt;
        sawCreate = true;
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        EXPECT_TRUE(IsWindow(w));
        EXPECT_EQ(cs->hwndParent, parent);
        // For a child window the menu argument carries its id; the same 42 is read back through
        // GWW_ID below.
        EXPECT_EQ(cs->hMenu, HMENU(42));
        EXPECT_EQ(cs->x, 5);
        EXPECT_EQ(cs->cx, 30);
        EXPECT_STREQ(cs->lpszName, "title");
        char text[16];
        // The result counts characters without the terminating zero: 5 for "title". It also shows
        // that the text is in place before WM_CREATE arrives.
        EXPECT_EQ(GetWindowText(w, text, sizeof text), 5);
        EXPECT_EQ(GetWindowWord(w, GWW_ID), 42);
        EXPECT_EQ(GetParent(w), parent);
        // 0 lets the creation go on; -1 would undo it, as the next test shows.
        return 0;
    };
    HWND child = windows.create(WS_CHILD | WS_VISIBLE, 5, 6, 30, 40, parent, 0, 42, "title");
    ASSERT_TRUE(child);
    EXPECT_TRUE(sawCreate);
    // Other messages are filtered out, so the check fixes the order of these four but not what may
    // come between them.
    std::vector<UINT> early = windows.messagesTo(child, {WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW});
    EXPECT_THAT(early, ElementsAre(WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW));
    DestroyWindow(parent);
}

TEST_F(WindowLifetime, AnswerMinusOneToCreateDestroysTheWindow) {
    RecordingWindows windows;
    windows.handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CREATE) return -1;
        return std::nullopt;
    };
    EXPECT_FALSE(windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50));
    // The failed create returns no handle, so the next line takes it from the log. The assertion
    // stops the test before index 0 is read from an empty list.
    ASSERT_EQ(windows.all(WM_DESTROY).size(), 1u);
    EXPECT_FALSE(IsWindow(windows.all(WM_DESTROY)[0].window));
}

TEST_F(WindowLifetime, ChildrenAndOwnedWindowsGoFirstEachWithItsDestroy) {
    RecordingWindows windows;
    HWND top = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND child = windows.create(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    HWND grandchild = windows.create(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, child);
    HWND owned = windows.create(WS_POPUP | WS_VISIBLE, 20, 20, 50, 50, child);  // owner: top, the top-level window
    HWND ownedChild = windows.create(WS_CHILD, 0, 0, 5, 5, owned);
    EXPECT_EQ(GetWindowWord(owned, GWW_HWNDPARENT), top.value);
    HWND other = windows.create(WS_POPUP, 0, 0, 10, 10);

    std::vector<HWND> destroyed;
    // Installed after the windows are made, so the list holds only what the later destruction
    // sends.
    windows.handler = [&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_DESTROY) {
            destroyed.push_back(w);
            EXPECT_TRUE(IsWindow(w)) << "a window is still there during its WM_DESTROY";
        }
        return std::nullopt;
    };
    EXPECT_TRUE(DestroyWindow(top));
    // Owned windows go before children, and a window goes after everything below it: ownedChild
    // and owned first, then grandchild and child, and top last.
    EXPECT_THAT(destroyed, ElementsAre(ownedChild, owned, grandchild, child, top));
    for (HWND w : destroyed) EXPECT_FALSE(IsWindow(w));
    EXPECT_TRUE(IsWindow(other));
    EXPECT_FALSE(DestroyWindow(top)) << "already gone";
    DestroyWindow(other);
}

TEST_F(WindowLifetime, AProcedureMayDestroyItsOwnWindowDuringAMessage) {
    RecordingWindows windows;
    HWND w = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    windows.handler = [&](HWND window, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_LBUTTONDOWN || m == WM_USER) {
            // The handler, and the dispatch that called it, run on after the window has gone, so
            // neither may depend on it from here.
            DestroyWindow(window);
            EXPECT_FALSE(IsWindow(window));
            return 0;
        }
        return std::nullopt;
    };
    // From input (the button up that follows finds no window) and from a posted message.
    Click(10, 10);
    RunUntilIdle();
    EXPECT_FALSE(IsWindow(w));
    // One click yields a single WM_DESTROY; the count is taken before the second window adds its
    // own.
    EXPECT_EQ(windows.all(WM_DESTROY).size(), 1u);

    HWND second = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // Both messages are posted before the loop runs, so the second is still waiting when the first
    // destroys the window.
    PostMessage(second, WM_USER, 0, 0);
    PostMessage(second, WM_USER + 1, 0, 0);  // never delivered: its window is gone by then
    RunUntilIdle();
    EXPECT_FALSE(IsWindow(second));
    EXPECT_TRUE(windows.messagesTo(second, {WM_USER + 1}).empty());
}

TEST_F(WindowLifetime, DestroyingKillsTheWindowsTimersAndContexts) {
    RecordingWindows windows;
    HWND w = windows.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // Taken while the window exists, so afterwards the window count must be one lower, while
    // timers and contexts must match exactly.
    plat::ObjectCounts before = plat::LiveObjects();
    SetTimer(w, 1, 10, nullptr);
    SetTimer(w, 2, 10, nullptr);
    // The handle is dropped on purpose, leaving destruction of the window as the only thing that
    // can give the context back.
    GetDC(w);  // never released by the program
    EXPECT_EQ(plat::LiveObjects()[plat::ObjectKind::Timer], before[plat::ObjectKind::Timer] + 2);
    DestroyWindow(w);
    // The window's own count has gone too; nothing else is left of it.
    plat::ObjectCounts after = plat::LiveObjects();
    EXPECT_EQ(after[plat::ObjectKind::Timer], before[plat::ObjectKind::Timer]);
    EXPECT_EQ(after[plat::ObjectKind::Dc], before[plat::ObjectKind::Dc]);
    EXPECT_EQ(after[plat::ObjectKind::Window], before[plat::ObjectKind::Window] - 1);
}

TEST_F(WindowLifetime, TheDesktopIsAWindowThatCannotBeDestroyed) {
    HWND desktop = GetDesktopWindow();
    EXPECT_TRUE(IsWindow(desktop));
    EXPECT_FALSE(DestroyWindow(desktop));
    RECT r;
    GetWindowRect(desktop, &r);
    EXPECT_EQ(r.right, 640);
    EXPECT_EQ(r.bottom, 480);
}

}  // namespace
