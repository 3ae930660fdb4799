#include "bench/soak/soak_run.h"

#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/soak/process_memory.h"
#include "bench/soak/soak_backend.h"
#include "bench/soak/soak_samples.h"
#include "host/saver_exports.h"
#include "host/saver_main.h"
#include "module/resource_strings.h"
#include "platform/kernel/module.h"
#include "scenes/scene_context.h"
#include "settings/load_settings.h"
#include "settings/scene_table.h"
#include "sorane_resources.h"

namespace soak {

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
// Samples every tenth of the run; the first one ends the warm-up.
constexpr std::uint64_t kSamples = 10;
// Past the warm-up a tick keeps nothing, so the heap in use stays put to the
// byte; the bound leaves room for the allocator's bookkeeping. A leak of one
// small block every hundred ticks over a million ticks is already more.
constexpr std::size_t kHeapBound = 256 * 1024;
// Resident pages also move with the allocator's caches, and the two frames
// (the back buffer, the window's picture) come as fresh zero pages that turn
// resident only where a scene first draws, which may be long after the
// warm-up. A leaked frame still shows in the heap.
constexpr std::size_t kFrameBytes = std::size_t(kWidth) * kHeight * 4;
constexpr std::size_t kResidentBound = (4 << 20) + 2 * kFrameBytes;

}  // namespace

#ifdef __SANITIZE_ADDRESS__
// The address sanitizer holds freed blocks back before it reuses them, 256 MiB
// of them by default, and the resident size climbs until that is full: hours
// for a scene that frees little each tick. Even 2 MiB outlast a short run's
// warm-up for a scene that frees a few pens a tick, so none are held back.
// ASAN_OPTIONS still has the last word.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=0"; }
#endif

namespace {

// What the sampling timer needs; it has only its procedure's arguments.
struct Run {
    SoakBackend* backend = nullptr;
    std::uint32_t start = 0;  // when the saver window was made
    UINT interval = 0;        // the scene timer's period
    std::uint64_t sampleEvery = 0;
    UINT sampler = 0;
    std::vector<Sample> samples;
};
Run run;

// <chrono> cannot be compiled for Shift-JIS literals: it spells "µs".
double SecondsNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

Sample TakeSample(std::uint64_t ticks) { return {ticks, plat::LiveObjects(), ResidentBytes(), HeapBytesInUse()}; }

void Print(const char* what, const Sample& sample) {
    std::printf("  %-7s %s\n", what, DescribeSample(sample).c_str());
    std::fflush(stdout);
}

// A timer's period stops at 65535 ms, well short of a tenth of the run: the
// sampler looks in every `step` ticks and samples every sampleEvery-th tick.
void LookIn(HWND, UINT, UINT, DWORD) {
    std::uint64_t ticks = (run.backend->now() - run.start) / run.interval;
    if (ticks % run.sampleEvery != 0) return;
    run.samples.push_back(TakeSample(ticks));
    Print("tick", run.samples.back());
}

// A quarter period in, so that the sampler looks in between two ticks.
void StartSampling(HWND, UINT, UINT id, DWORD) {
    KillTimer(HWND(), id);
    std::uint64_t step = std::min<std::uint64_t>(run.sampleEvery, 0xFFFF / run.interval);
    while (run.sampleEvery % step != 0) --step;
    run.sampler = SetTimer(HWND(), 0, UINT(step * run.interval), LookIn);
}

const char* OfferedName(SceneId sceneId) {
    for (const SceneTableRow& row : sceneTable)
        if (row.sceneId == sceneId) return row.name;
    return nullptr;
}

std::filesystem::path MakeWindowsDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sorane-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// The scene stored as the settings dialog stores it; its timer period as the
// host will read it, 0 when the profile does not name the scene.
UINT StoreScene(HINSTANCE instance, const SceneCatalogueRow& scene, const char* name) {
    moduleInstance = instance;  // where the profile's strings come from, as at start-up
    LoadString(instance, IDS_SETTINGS_SECTION, settingsSection, sizeof settingsSection);
    LoadResourceStrings();
    WritePrivateProfileString(settingsSection, sceneNameKey, name, profileFile);
    SaverSettings settings{};
    LoadSettings(ProfileOnly, HWND(), &settings);
    return settings.sceneId == scene.sceneId ? UINT(settings.tickInterval) : 0;
}

int Judge(const SceneCatalogueRow& scene, std::uint64_t ticks, std::uint32_t wokeAt, const plat::ObjectCounts& before,
          double seconds) {
    const char* label = SceneLabel(scene);
    std::vector<std::string> faults;
    if (run.backend->now() < wokeAt || run.samples.size() != ticks / run.sampleEvery)
        faults.push_back("the saver closed after " + std::to_string((run.backend->now() - run.start) / run.interval) +
                         " ticks, before its wake key");
    for (std::string& growth : FindGrowth(run.samples, {kResidentBound, kHeapBound})) faults.push_back(growth);
    if (plat::LiveObjects() != before)
        faults.push_back("left alive after it closed: " + plat::LiveObjects().describe() +
                         ", before it started: " + before.describe());

    std::printf("soak %s: %llu ticks in %.0f s (%.0f ticks/s), %d frames shown, %llu sounds played\n", label,
                static_cast<unsigned long long>(ticks), seconds, double(ticks) / seconds, run.backend->presentCount(),
                static_cast<unsigned long long>(run.backend->soundsPlayed()));
    std::printf("soak %s: after the warm-up, rss rose at most %zu KiB (bound %zu), heap %zu KiB (bound %zu)\n", label,
                Kib(MostResidentGrowth(run.samples)), Kib(kResidentBound), Kib(MostHeapGrowth(run.samples)),
                Kib(kHeapBound));
    for (const std::string& fault : faults) std::printf("soak %s: FAILED: %s\n", label, fault.c_str());
    if (faults.empty())
        std::printf("soak %s: flat: object counts unchanged, memory within its bounds, all released on close\n", label);
    return faults.empty() ? 0 : 1;
}

}  // namespace

const char* SceneLabel(const SceneCatalogueRow& scene) {
    static std::string number;
    if (scene.shortName) return scene.shortName;
    number = "scene " + std::to_string(scene.sceneId);
    return number.c_str();
}

int SoakScene(const SceneCatalogueRow& scene, std::uint64_t ticks) {
    const char* label = SceneLabel(scene);
    const char* name = OfferedName(scene.sceneId);
    if (!name) {
        std::printf("soak %s: FAILED: the settings do not offer it, so the saver cannot run it\n", label);
        return 1;
    }
    std::filesystem::path windowsDirectory = MakeWindowsDirectory();
    if (windowsDirectory.empty()) {
        std::printf("soak %s: FAILED: cannot make a temporary folder\n", label);
        return 1;
    }
    setenv("SORANE_WINDIR", windowsDirectory.c_str(), 1);

    auto backend = std::make_unique<SoakBackend>(kWidth, kHeight);
    run.backend = backend.get();
    plat::SetBackend(std::move(backend));
    RegisterSaverExports();
    HINSTANCE instance = plat::LoadModuleImage(kSoraneModule);
    run.interval = StoreScene(instance, scene, name);
    run.start = run.backend->now();
    run.sampleEvery = std::max<std::uint64_t>(1, ticks / kSamples);
    run.samples.reserve(std::size_t(ticks / run.sampleEvery));
    int verdict = 1;
    if (!run.interval) {
        std::printf("soak %s: FAILED: the profile does not bring the scene back\n", label);
    } else if (ticks > (0xFFFFFFFFull - run.start) / run.interval - 1) {
        std::printf("soak %s: FAILED: %llu ticks of %u ms do not fit the 32-bit clock\n", label,
                    static_cast<unsigned long long>(ticks), run.interval);
    } else {
        std::printf("soak %s: %llu ticks of %u ms at %dx%d, a sample every %llu ticks (the first ends the warm-up)\n",
                    label, static_cast<unsigned long long>(ticks), run.interval, kWidth, kHeight,
                    static_cast<unsigned long long>(run.sampleEvery));
        plat::ObjectCounts before = plat::LiveObjects();
        Print("start", TakeSample(0));
        std::uint32_t wokeAt = std::uint32_t(run.start + ticks * run.interval + run.interval / 2);
        plat::InputEvent wakeKey;
        wakeKey.kind = plat::InputEvent::Kind::KeyDown;
        wakeKey.key = VK_SHIFT;
        run.backend->pushInput(wakeKey, wokeAt);
        UINT starter = SetTimer(HWND(), 0, run.interval / 4, StartSampling);

        double began = SecondsNow();
        char commandLine[] = "/s";
        SaverMain(instance, HINSTANCE(), commandLine, SW_SHOWNORMAL);
        double took = SecondsNow() - began;
        KillTimer(HWND(), starter);  // still there when the saver never ran
        KillTimer(HWND(), run.sampler);
        Print("closed", TakeSample((run.backend->now() - run.start) / run.interval));
        verdict = Judge(scene, ticks, wokeAt, before, took);
    }
    plat::FreeModuleImage(instance);
    std::error_code ignored;
    std::filesystem::remove_all(windowsDirectory, ignored);
    return verdict;
}

}  // namespace soak
