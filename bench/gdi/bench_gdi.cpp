// What a scene asks of the graphics every tick: a full-screen copy of the
// back buffer to the screen, both when a few bursts changed (on a buffer
// kept, or cleared black first) and when every pixel differs (beside a plain
// memcpy of the same bytes), and 1500 one-pixel lines, each with a pen of its
// own made and deleted.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gdi/draw_target.h"
#include "platform/gdi/gdi.h"

namespace {

// A back buffer that a tick changes in `range(2)` small bursts (8 x 8 pixels
// each, spread over the screen), cleared black first when `range(3)` is 1,
// copied whole to a screen that holds the last frame: what a scene's
// full-screen copy costs per tick.
void BitBltChangedBursts(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1)), bursts = int(state.range(2));
    const bool cleared = state.range(3) == 1;
    const RECT all{0, 0, short(width), short(height)};
    plat::Surface screen(width, height);
    HDC screenDc = plat::gdi::CreateSurfaceDC(screen, 0, 0, screen.bounds());
    HDC bufferDc = CreateCompatibleDC(screenDc);
    HBITMAP buffer = CreateCompatibleBitmap(screenDc, width, height);
    HBITMAP old = SelectObject(bufferDc, buffer);
    HBRUSH brushes[] = {CreateSolidBrush(0x0000FF), CreateSolidBrush(0x00FF00)};
    BitBlt(screenDc, 0, 0, width, height, bufferDc, 0, 0, SRCCOPY);
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        if (cleared) FillRect(bufferDc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
        for (int i = 0; i < bursts; ++i) {
            const int x = (i * 7919 + tick * 13) % (width - 8), y = (i * 104729 + tick * 7) % (height - 8);
            const RECT r{short(x), short(y), short(x + 8), short(y + 8)};
            FillRect(bufferDc, &r, brushes[(tick + i) % 2]);
        }
        BitBlt(screenDc, 0, 0, width, height, bufferDc, 0, 0, SRCCOPY);
        screen.takeDamage();
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    for (HBRUSH b : brushes) DeleteObject(b);
    SelectObject(bufferDc, old);
    DeleteObject(buffer);
    DeleteDC(bufferDc);
    DeleteDC(screenDc);
}

// The same copy when every frame something else wrote the screen too: the
// whole frame is compared, and every pixel of it differs.
void BitBltFullScreenAllDiffer(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    plat::Surface screen(width, height);
    HDC screenDc = plat::gdi::CreateSurfaceDC(screen, 0, 0, screen.bounds());
    HDC bufferDc = CreateCompatibleDC(screenDc);
    HBITMAP buffer = CreateCompatibleBitmap(screenDc, width, height);
    HBITMAP old = SelectObject(bufferDc, buffer);
    HBRUSH brushes[] = {CreateSolidBrush(0x0000FF), CreateSolidBrush(0x00FF00)};
    const RECT all{0, 0, short(width), short(height)};
    int tick = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FillRect(screenDc, &all, brushes[tick % 2]);
        FillRect(bufferDc, &all, brushes[++tick % 2]);
        state.ResumeTiming();
        BitBlt(screenDc, 0, 0, width, height, bufferDc, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(width) * height * 4);
    for (HBRUSH b : brushes) DeleteObject(b);
    SelectObject(bufferDc, old);
    DeleteObject(buffer);
    DeleteDC(bufferDc);
    DeleteDC(screenDc);
}

void MemcpyFullScreen(benchmark::State& state) {
    const std::size_t bytes = std::size_t(state.range(0)) * std::size_t(state.range(1)) * 4;
    std::vector<unsigned char> from(bytes), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes));
}

void PenPerLine1500(benchmark::State& state) {
    constexpr int kWidth = 1920, kHeight = 1080;
    HDC dc = CreateCompatibleDC({});
    HBITMAP bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
    HBITMAP old = SelectObject(dc, bitmap);
    int step = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1500; ++i, ++step) {
            int x = (step * 7) % (kWidth - 1), y = (step * 13) % kHeight;
            HPEN pen = CreatePen(PS_SOLID, 1, PALETTEINDEX(WORD(step % 19)));
            HPEN previous = SelectObject(dc, pen);
            MoveTo(dc, x, y);
            LineTo(dc, x + 1, y);
            SelectObject(dc, previous);
            DeleteObject(pen);
        }
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace

BENCHMARK(BitBltChangedBursts)
    ->ArgNames({"w", "h", "bursts", "cleared"})
    ->Args({1920, 1080, 20, 0})
    ->Args({3840, 2160, 20, 0})
    ->Args({1920, 1080, 200, 0})
    ->Args({1920, 1080, 20, 1})
    ->Args({3840, 2160, 20, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BitBltFullScreenAllDiffer)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpyFullScreen)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK(PenPerLine1500)->Unit(benchmark::kMicrosecond);
