// The smallest program that goes the whole way from start-up through the
// window manager to the real screen: a full-screen top-most window whose
// 50 ms timer moves a square across it, ending on a key; a click nudges the
// cursor one pixel right and down. With "empty" on the
// command line the timer does nothing (for measuring the idle cost); with
// "full" every tick repaints the whole screen, as a scene copying its back
// buffer does. With "sparse" each of the first 40 ticks blackens the last
// tick's 6 scattered dots and draws its own in a colour of its own, then
// logs "frozen" and draws nothing more: only tick 40's dots stay lit.
// With SORANE_E2E_LOG set, it writes what happened to that file, a line each.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/program/startup.h"
#include "platform/win16.h"

namespace {

constexpr UINT kTimerId = 1;
constexpr int kSquare = 24;

std::FILE* logFile = nullptr;
bool emptyTick = false;
bool fullTick = false;
bool sparseTick = false;
int ticks = 0;
int squareX = 0;

void Log(const char* format, int a = 0, int b = 0) {
    if (!logFile) return;
    std::fprintf(logFile, format, a, b);
    std::fputc('\n', logFile);
    std::fflush(logFile);
}

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    const RECT r{short(left), short(top), short(right), short(bottom)};
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Fixed marks to find the scale by: one white pixel at (4, 4), a 3 x 3 cyan
// block in the bottom-right corner.
void DrawMarks(HDC dc, int width, int height) {
    Fill(dc, 4, 4, 5, 5, RGB(255, 255, 255));
    Fill(dc, width - 3, height - 3, width, height, RGB(0, 255, 255));
}

constexpr int kSparseDots = 6, kSparseTicks = 40;

COLORREF SparseColour(int tick) { return RGB(255, BYTE(tick * 37), 128); }

// The dots of one tick, from a generator the test repeats.
void SparseDots(HDC dc, int tick, COLORREF colour, int width, int height) {
    std::uint32_t s = std::uint32_t(tick) * 2654435761u;
    for (int i = 0; i < kSparseDots; ++i) {
        s = s * 1103515245u + 12345u;
        const int x = int((s >> 8) % std::uint32_t(width));
        s = s * 1103515245u + 12345u;
        const int y = int((s >> 8) % std::uint32_t(height));
        Fill(dc, x, y, x + 1, y + 1, colour);
    }
}

void SparseTick(HDC dc, int width, int height) {
    if (ticks > kSparseTicks) return;
    if (ticks > 1) SparseDots(dc, ticks - 1, RGB(0, 0, 0), width, height);
    SparseDots(dc, ticks, SparseColour(ticks), width, height);
    if (ticks == kSparseTicks) Log("frozen");
}

void Tick(HWND window) {
    ++ticks;
    if (ticks == 2) Log(SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE ? "cursor hidden" : "cursor shown");
    if (emptyTick) return;
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    const HDC dc = GetDC(window);
    if (sparseTick) {
        SparseTick(dc, width, height);
        ReleaseDC(window, dc);
        Log("tick %d", ticks);
        return;
    }
    if (fullTick) Fill(dc, 0, 0, width, height, RGB(0, 0, BYTE(ticks % 64)));
    const int y = height / 2 - kSquare / 2;
    Fill(dc, squareX, y, squareX + kSquare, y + kSquare, RGB(0, 0, 0));
    squareX = (squareX + 8) % (width - kSquare);
    Fill(dc, squareX, y, squareX + kSquare, y + kSquare, RGB(255, 255, 0));
    if (ticks == 1) DrawMarks(dc, width, height);  // once: so each later tick changes only the square
    ReleaseDC(window, dc);
    Log("tick %d", ticks);
}

LRESULT DemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: SetTimer(window, kTimerId, 50, nullptr); return 0;
        case WM_TIMER: Tick(window); return 0;
        case WM_SETCURSOR: SetCursor(nullptr); return TRUE;
        case WM_MOUSEMOVE: Log("mouse %d %d", short(LOWORD(DWORD(lParam))), short(HIWORD(DWORD(lParam)))); return 0;
        case WM_LBUTTONDOWN: {  // a nudge of the real cursor, clamped to the screen
            POINT p;
            GetCursorPos(&p);
            SetCursorPos(p.x + 1, p.y + 1);
            GetCursorPos(&p);
            Log("cursor %d %d", p.x, p.y);
            return 0;
        }
        case WM_KEYDOWN:
            Log("key %d", wParam);
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            KillTimer(window, kTimerId);
            PostQuitMessage(0);
            return 0;
        default: return DefWindowProc(window, message, wParam, lParam);
    }
}

int DemoMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    emptyTick = std::strstr(commandLine, "empty") != nullptr;
    fullTick = std::strstr(commandLine, "full") != nullptr;
    sparseTick = std::strstr(commandLine, "sparse") != nullptr;
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DemoProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = GetStockObject(BLACK_BRUSH);
    windowClass.lpszClassName = "E2EDemoClass";
    if (!RegisterClass(&windowClass)) return 3;
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    const HWND window = CreateWindowEx(WS_EX_TOPMOST, "E2EDemoClass", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                       nullptr, nullptr, instance, nullptr);
    if (!window) return 4;
    Log("screen %d %d", width, height);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    UnregisterClass("E2EDemoClass", instance);
    Log("exit %d", msg.wParam);
    return msg.wParam;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* path = std::getenv("SORANE_E2E_LOG")) logFile = std::fopen(path, "w");
    static const plat::ModuleImage module{"E2EDEMO", "end-to-end demo", {}};
    const int result = plat::RunProgram(argc, argv, module, DemoMain);
    if (logFile) std::fclose(logFile);
    return result;
}
