// What a scene asks of the graphics every tick: a full-screen copy of the
// back buffer to the screen (beside a plain memcpy of the same bytes), and
// 1500 one-pixel lines, each with a pen of its own made and deleted.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gdi/draw_target.h"
#include "platform/gdi/gdi.h"

namespace {

void BitBltFullScreen(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    plat::Surface screen(width, height);
    HDC screenDc = plat::gdi::CreateSurfaceDC(screen, 0, 0, screen.bounds());
    HDC bufferDc = CreateCompatibleDC(screenDc);
    HBITMAP buffer = CreateCompatibleBitmap(screenDc, width, height);
    HBITMAP old = SelectObject(bufferDc, buffer);
    for (auto _ : state) {
        BitBlt(screenDc, 0, 0, width, height, bufferDc, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(width) * height * 4);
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

BENCHMARK(BitBltFullScreen)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpyFullScreen)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK(PenPerLine1500)->Unit(benchmark::kMicrosecond);
