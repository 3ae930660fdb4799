/*
 * Runs tests against a headless backend and a freshly reset window layer, feeding input and
 * pumping messages in place of a program's main loop. The constructor installs the backend, SetUp
 * counts the live objects and TearDown compares the count. Input helpers queue events on the
 * backend; the run methods then take out messages and dispatch them.
 */
#include "tests/support/layer_test.h"

#include <memory>

#include "platform/user/layer_reset.h"

namespace sorane::testing {

namespace {

// Shared through a static because a timer procedure gets no pointer to the fixture.
bool& TimeIsUp() {
    static bool up = false;
    return up;
}

void StopRunning(HWND, UINT, UINT, DWORD) { TimeIsUp() = true; }

void Pump(const MSG& msg) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
}

}  // namespace

// The backend and the clean layer come before the derived fixture's members,
// which may register classes or make windows of their own.
LayerTest::LayerTest(int screenWidth, int screenHeight) {
    auto backend = std::make_unique<plat::HeadlessBackend>(screenWidth, screenHeight);
    // The raw pointer is taken before the move hands ownership to the layer; the fixture merely
    // borrows it.
    backend_ = backend.get();
    plat::SetBackend(std::move(backend));
    plat::user::ResetLayer();
}

// Objects made by a derived fixture's constructor are already in this count; those made later must
// be gone before TearDown.
void LayerTest::SetUp() { atStart_ = plat::LiveObjects(); }

void LayerTest::TearDown() {
    EXPECT_EQ(plat::LiveObjects().describe(), atStart_.describe()) << "objects alive at the end of the test";
    plat::user::ResetLayer();
}

bool LayerTest::RunUntilIdle() {
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return true;
        Pump(msg);
    }
    return false;
}

bool LayerTest::RunFor(std::uint32_t ms) {
    // An earlier run leaves the flag set, which would end this one at once.
    TimeIsUp() = false;
    // Without a window the id passed in is ignored, so the returned one is needed to kill the
    // timer.
    UINT timer = SetTimer(HWND(), 0, UINT(ms), StopRunning);
    MSG msg;
    bool quit = false;
    while (!TimeIsUp()) {
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            quit = true;
            break;
        }
        Pump(msg);
    }
    // Timers repeat, and after an early quit this one has not fired yet; either way it must not
    // reach a later loop.
    KillTimer(HWND(), timer);
    return quit;
}

int LayerTest::RunUntilQuit() {
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) Pump(msg);
    return int(msg.wParam);
}

void LayerTest::PressKey(int key, const std::string& text, bool alt) {
    plat::InputEvent down;
    down.kind = plat::InputEvent::Kind::KeyDown;
    down.key = key;
    down.alt = alt;
    down.text = text;
    // The release repeats key and alt but carries no text.
    plat::InputEvent up = down;
    up.kind = plat::InputEvent::Kind::KeyUp;
    up.text.clear();
    backend_->pushInputNow(down);
    backend_->pushInputNow(up);
}

void LayerTest::MoveMouse(int x, int y) {
    plat::InputEvent move;
    move.kind = plat::InputEvent::Kind::MouseMove;
    move.x = x;
    move.y = y;
    backend_->pushInputNow(move);
}

void LayerTest::Click(int x, int y, int button) {
    plat::InputEvent press;
    press.kind = plat::InputEvent::Kind::ButtonDown;
    press.x = x;
    press.y = y;
    press.button = button;
    plat::InputEvent release = press;
    release.kind = plat::InputEvent::Kind::ButtonUp;
    backend_->pushInputNow(press);
    backend_->pushInputNow(release);
}

}  // namespace sorane::testing
