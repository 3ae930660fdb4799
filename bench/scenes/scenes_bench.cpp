// The scenes' ticks on a screen-sized memory context. Goals: the worst tick
// stays under 5 ms at 3840 x 2160; the balloons' and the islands' ticks at
// most 1.5 times FrameMemcpy, the curve's drawing tick under 0.2 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "crab_pictures.h"
#include "platform/kernel/module.h"
#include "scene_screen.h"
#include "scenes/balloons.h"
#include "scenes/crab_battle.h"
#include "scenes/fireworks.h"
#include "scenes/scene_catalogue.h"
#include "scenes/spinning_curve.h"
#include "scenes/tumbling_islands.h"
#include "sorane_resources.h"

namespace {

// Every scene with the module's own pictures, ticking on from its start:
// the average tick.
void SceneTick(benchmark::State& state, const SceneCatalogueRow* scene)
{
    HINSTANCE instance = plat::LoadModuleImage(kSoraneModule);
    {
        SceneScreen screen(int(state.range(0)), int(state.range(1)), instance);
        screen.loadPictures(scene->sceneId);
        SaverSettings settings{};
        srand(1);
        for (auto _ : state)
            scene->tick(HWND(), settings);
    }
    plat::FreeModuleImage(instance);
}

// A tick on which the formation moves as well as the urchin, the crab
// battle's most expensive kind.
void CrabBattleMoveTick(benchmark::State& state)
{
    CrabModule module;
    SceneScreen screen(int(state.range(0)), int(state.range(1)), module.instance());
    screen.loadPictures(CrabBattle);
    srand(1);
    for (int tick = 0; tick < 12; ++tick)
        CrabBattleTick(HWND(), 0);  // the urchin is in flight
    for (auto _ : state) {
        crabBattleState.moveCountdown = 0;
        CrabBattleTick(HWND(), 0);
    }
}

// Five bursts of the largest size, each drawing its 300 lines, then the
// full-screen copy.
void FireworksFiveBurstsTick(benchmark::State& state)
{
    int width = int(state.range(0)), height = int(state.range(1));
    SceneScreen screen(width, height);
    srand(1);
    for (auto _ : state) {
        for (int k = 0; k < burstSlotCount; ++k) {
            fireworksState.burstX[k] = short(width / 6 * (k + 1));
            fireworksState.burstY[k] = short(height / 2);
            fireworksState.burstAge[k] = 31;
            fireworksState.burstLimit[k] = 32;
        }
        FireworksTick(HWND());
    }
}

// A tick with no burst alive: clearing the buffer and the copy.
void FireworksIdleTick(benchmark::State& state)
{
    SceneScreen screen(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        fireworksState = {};  // every slot free: the buffer is cleared
        FireworksTick(HWND());
    }
}

// All ten balloons in view and rising, below the burst zone: the most the
// scene paints in one frame.
void BalloonsTenInViewTick(benchmark::State& state)
{
    int width = int(state.range(0)), height = int(state.range(1));
    HINSTANCE instance = plat::LoadModuleImage(kSoraneModule);
    {
        SceneScreen screen(width, height, instance);
        screen.loadPictures(Balloons);
        srand(1);
        BalloonsTick(HWND(), 0, 2);  // started
        for (auto _ : state) {
            for (int i = 0; i < balloonCount; ++i) {
                balloonsState.balloonX[i] = short(width / (balloonCount + 1) * (i + 1));
                balloonsState.balloonY[i] = short(height / 2);
            }
            BalloonsTick(HWND(), 0, 2);
        }
    }
    plat::FreeModuleImage(instance);
}

// One copy of a frame's bytes, 32 bits a pixel: the yardstick for the
// ticks that redraw the whole screen.
void FrameMemcpy(benchmark::State& state)
{
    std::size_t bytes = std::size_t(state.range(0) * state.range(1)) * 4;
    std::vector<unsigned char> from(bytes, 1), to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
}

// A tick that draws the curve's 88 samples, in the middle of the spin.
void SpinningCurveDrawingTick(benchmark::State& state)
{
    SceneScreen screen(int(state.range(0)), int(state.range(1)));
    srand(1);
    SpinningCurveTick(HWND());  // builds the curve
    for (auto _ : state) {
        spinningCurveState.curveSpin = 3.0;
        SpinningCurveTick(HWND());
    }
}

// A tick of the largest outline, Honshu's 140 points: the clear, the
// figure and the copy to the screen.
void TumblingIslandsHonshuTick(benchmark::State& state)
{
    SceneScreen screen(int(state.range(0)), int(state.range(1)));
    srand(1);
    TumblingIslandsTick(HWND());
    for (auto _ : state) {
        tumblingIslandsState.islandIndex = 3;
        TumblingIslandsTick(HWND());
    }
}

void Screens(benchmark::internal::Benchmark* b)
{
    b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(CrabBattleMoveTick)->Apply(Screens);
BENCHMARK(FireworksFiveBurstsTick)->Apply(Screens);
BENCHMARK(FireworksIdleTick)->Apply(Screens);
BENCHMARK(BalloonsTenInViewTick)->Apply(Screens);
BENCHMARK(FrameMemcpy)->Apply(Screens);
BENCHMARK(SpinningCurveDrawingTick)->Apply(Screens);
BENCHMARK(TumblingIslandsHonshuTick)->Apply(Screens);

int main(int argc, char** argv)
{
    for (const SceneCatalogueRow& scene : sceneCatalogue) {
        if (!scene.tick)
            continue;
        std::string name = scene.shortName ? scene.shortName : std::to_string(scene.sceneId);
        benchmark::RegisterBenchmark(("SceneTick/" + name).c_str(), SceneTick, &scene)->Apply(Screens);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
