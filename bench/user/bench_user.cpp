// What the window manager costs per message, with no drawing at all (the
// saver's 50 ms tick must leave nearly all of its time to the scene), and
// per frame of the present path.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/user/layer_reset.h"
#include "platform/user/present.h"
#include "platform/user/user.h"

namespace {

LRESULT Quiet(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER || message == WM_USER || message == WM_MOUSEMOVE) return 0;
    return DefWindowProc(window, message, wParam, lParam);
}

// A full-screen top-most window, as the saver makes it, on a fresh layer.
class Screen {
public:
    Screen(int width, int height) {
        auto backend = std::make_unique<plat::HeadlessBackend>(width, height);
        backend_ = backend.get();
        plat::SetBackend(std::move(backend));
        plat::user::ResetLayer();
        WNDCLASS wc{};
        wc.lpfnWndProc = Quiet;
        wc.lpszClassName = "BenchWindow";
        RegisterClass(&wc);
        window = CreateWindowEx(WS_EX_TOPMOST, "BenchWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, HWND(),
                                HMENU(), HINSTANCE(), nullptr);
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) DispatchMessage(&msg);  // the first paint
    }
    ~Screen() { plat::user::ResetLayer(); }

    plat::HeadlessBackend& backend() { return *backend_; }
    HWND window;

private:
    plat::HeadlessBackend* backend_;
};

// One tick: the loop finds nothing, presents, waits (the virtual clock jumps
// to the deadline), makes WM_TIMER and dispatches it.
void TimerTick(benchmark::State& state) {
    Screen screen(1920, 1080);
    SetTimer(screen.window, 200, 50, nullptr);
    MSG msg;
    for (auto _ : state) {
        GetMessage(&msg, HWND(), 0, 0);
        DispatchMessage(&msg);
    }
}
BENCHMARK(TimerTick);

// One frame of the present path: a full-screen window's picture changed in
// `range(2)` small bursts, handed to the backend, composed and enlarged by
// `range(3)` onto the monitor's picture, as the SDL backend does onto its
// window surface.
void PresentFrame(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1)), bursts = int(state.range(2));
    auto backend = std::make_unique<plat::HeadlessBackend>(width, height, int(state.range(3)));
    plat::HeadlessBackend& shown = *backend;
    plat::SetBackend(std::move(backend));
    plat::user::ResetLayer();
    WNDCLASS wc{};
    wc.lpfnWndProc = Quiet;
    wc.lpszClassName = "BenchWindow";
    RegisterClass(&wc);
    HWND window = CreateWindowEx(WS_EX_TOPMOST, "BenchWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, HWND(),
                                 HMENU(), HINSTANCE(), nullptr);
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    HDC dc = GetDC(window);
    HBRUSH brushes[] = {CreateSolidBrush(0x0000FF), CreateSolidBrush(0x00FF00)};
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        for (int i = 0; i < bursts; ++i) {
            const int x = (i * 7919 + tick * 13) % (width - 8), y = (i * 104729 + tick * 7) % (height - 8);
            const RECT r{short(x), short(y), short(x + 8), short(y + 8)};
            FillRect(dc, &r, brushes[(tick + i) % 2]);
        }
        plat::user::PresentWindows();
    }
    benchmark::DoNotOptimize(shown.screenPixel(0, 0));
    for (HBRUSH b : brushes) DeleteObject(b);
    ReleaseDC(window, dc);
    plat::user::ResetLayer();
}
BENCHMARK(PresentFrame)
    ->Args({1920, 1080, 20, 1})
    ->Args({1920, 1080, 20, 2})
    ->Args({3840, 2160, 20, 1})
    ->Unit(benchmark::kMicrosecond);

void PostedMessage(benchmark::State& state) {
    Screen screen(1920, 1080);
    MSG msg;
    for (auto _ : state) {
        PostMessage(screen.window, WM_USER, 1, 2);
        PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE);
        DispatchMessage(&msg);
    }
}
BENCHMARK(PostedMessage);

// A move of the mouse over a window with a row of children, as a dialog has
// them: hit testing, WM_SETCURSOR and the move itself.
void MouseMove(benchmark::State& state) {
    Screen screen(1920, 1080);
    for (int i = 0; i < 20; ++i)
        CreateWindow("BenchWindow", "", WS_CHILD | WS_VISIBLE, 10 + 40 * i, 10, 30, 20, screen.window, HMENU(WORD(i)),
                     HINSTANCE(), nullptr);
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    plat::InputEvent move;
    move.kind = plat::InputEvent::Kind::MouseMove;
    move.y = 15;
    int x = 0;
    for (auto _ : state) {
        move.x = x = (x + 7) % 800;
        screen.backend().pushInputNow(move);
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
}
BENCHMARK(MouseMove);

}  // namespace
