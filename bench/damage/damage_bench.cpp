// bench_damage: every scene that ticks, run by the real saver ("/s") on the
// headless backend at 1920 x 1080 for a minute of its clock, each in a
// process of its own. For every frame presented it counts the pixels of the
// saver window that differ from the frame before, the damage the compositor
// gives (the area of its parts), and what the X put sends of it: the parts
// that ChangedParts finds in the tiles written against the frame shown, as
// the direct put does on a local server. It prints them per tick with the ratio of sent to
// changed after the first second. Goal: at most 4 x what changed for every
// scene. A changed pixel outside every part is a fault, counted too. Beside
// them, the time ChangedParts takes per tick on this machine.
// With `--parts DIR`, each scene's parts, frame by frame, go to DIR/NAME.parts
// for parts_replay (bench/sdl), which puts them on a real X server.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/saver_exports.h"
#include "host/saver_main.h"
#include "platform/backend/changed_parts.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/kernel/module.h"
#include "scenes/scene_catalogue.h"
#include "sorane_resources.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr std::uint32_t kRunMs = 60000, kWarmUpMs = 1000;

struct Counts {
    std::uint64_t frames = 0, damaged = 0, sent = 0, changed = 0, parts = 0, missed = 0;
    double compareMicroseconds = 0;
};

// The headless backend, but each present is weighed: the parts composed and
// the window's pixels against the frame before.
class WeighingBackend final : public plat::Backend {
public:
    explicit WeighingBackend(std::FILE* record)
        : screen_(kWidth, kHeight), compositor_(kWidth, kHeight, 0), record_(record) {}

    const Counts& counts() const { return counts_; }
    bool recordFailed() const { return recordFailed_; }
    void pushInput(plat::InputEvent event, std::uint32_t atTime) { screen_.pushInput(std::move(event), atTime); }

    int screenWidth() const override { return kWidth; }
    int screenHeight() const override { return kHeight; }
    std::uint32_t now() override { return screen_.now(); }
    std::optional<plat::InputEvent> waitEvent(std::optional<std::uint32_t> deadline) override {
        return screen_.waitEvent(deadline);
    }
    int cursorX() override { return screen_.cursorX(); }
    int cursorY() override { return screen_.cursorY(); }
    void warpCursor(int x, int y) override { screen_.warpCursor(x, y); }
    void showCursor(bool visible) override { screen_.showCursor(visible); }
    void setTextInput(bool on) override { screen_.setTextInput(on); }
    bool playSound(const plat::PcmSound&) override { return true; }
    void stopSound() override {}

    void present(std::span<const plat::TopLevelView> bottomToTop) override {
        const plat::Surface* window = bottomToTop.empty() ? nullptr : bottomToTop.back().surface;
        // As the SDL backend does for a lone window: its tiles before the compositor takes them.
        written_ = window ? window->tiles() : plat::TileMask();
        const std::vector<plat::PixelRect> parts = compositor_.compose(bottomToTop);
        if (!window || window->width() != kWidth || window->height() != kHeight) return;
        if (previous_.empty()) {
            previous_.assign(window->data(), window->data() + std::size_t(kWidth) * kHeight);
            return;
        }
        if (screen_.now() < kWarmUpMs) return weigh(*window, parts, nullptr);
        weigh(*window, parts, &counts_);
    }

private:
    void weigh(const plat::Surface& window, const std::vector<plat::PixelRect>& damage, Counts* counts) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<plat::PixelRect> parts =
            plat::ChangedParts(previous_.data(), kWidth, window, damage, &written_);
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        std::vector<char> inPart;
        for (int y = 0; y < kHeight; ++y) {
            std::uint32_t* before = previous_.data() + std::size_t(y) * kWidth;
            const std::uint32_t* now = window.row(y);
            if (std::memcmp(before, now, kWidth * sizeof *now) == 0) continue;
            if (counts) {
                inPart.assign(kWidth, 0);
                for (const plat::PixelRect& r : parts)
                    if (y >= r.top && y < r.bottom) std::memset(inPart.data() + r.left, 1, std::size_t(r.width()));
                for (int x = 0; x < kWidth; ++x)
                    if (before[x] != now[x]) {
                        ++counts->changed;
                        if (!inPart[std::size_t(x)]) ++counts->missed;
                    }
            }
            std::memcpy(before, now, kWidth * sizeof *now);
        }
        if (!counts) return;
        if (record_) Record(parts);
        ++counts->frames;
        counts->compareMicroseconds += took.count();
        counts->parts += parts.size();
        for (const plat::PixelRect& r : parts) counts->sent += std::uint64_t(r.width()) * std::uint64_t(r.height());
        for (const plat::PixelRect& r : damage) counts->damaged += std::uint64_t(r.width()) * std::uint64_t(r.height());
    }

    // A count, then the parts as left, top, right, bottom: int32 each.
    void Record(const std::vector<plat::PixelRect>& parts) {
        std::vector<std::int32_t> words{std::int32_t(parts.size())};
        for (const plat::PixelRect& r : parts) words.insert(words.end(), {r.left, r.top, r.right, r.bottom});
        if (std::fwrite(words.data(), sizeof words[0], words.size(), record_) != words.size()) recordFailed_ = true;
    }

    plat::HeadlessBackend screen_;
    plat::ScreenCompositor compositor_;
    std::vector<std::uint32_t> previous_;
    plat::TileMask written_;
    Counts counts_;
    std::FILE* record_;
    bool recordFailed_ = false;
};

int WeighScene(const SceneCatalogueRow& scene, const char* partsFolder) {
    std::string folder = (std::filesystem::temp_directory_path() / "sorane-damage-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::printf("%-10s FAILED: cannot make a temporary folder\n", scene.shortName);
        return 1;
    }
    setenv("SORANE_WINDIR", folder.c_str(), 1);  // an empty profile: every other setting as shipped
    std::FILE* record = nullptr;
    if (partsFolder) {
        const std::string path = std::string(partsFolder) + "/" + scene.shortName + ".parts";
        record = std::fopen(path.c_str(), "wb");
        if (!record) {
            std::printf("%-10s FAILED: cannot write %s\n", scene.shortName, path.c_str());
            return 1;
        }
    }
    auto owned = std::make_unique<WeighingBackend>(record);
    WeighingBackend* backend = owned.get();
    plat::SetBackend(std::move(owned));
    RegisterSaverExports();
    HINSTANCE instance = plat::LoadModuleImage(kSoraneModule);
    ChooseRunScene(scene.shortName, 0);
    plat::InputEvent wake;
    wake.kind = plat::InputEvent::Kind::KeyDown;
    wake.key = VK_SHIFT;
    backend->pushInput(wake, kRunMs);
    char commandLine[] = "/s";
    SaverMain(instance, HINSTANCE(), commandLine, SW_SHOWNORMAL);
    plat::FreeModuleImage(instance);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    const bool recorded = !record || (std::fclose(record) == 0 && !backend->recordFailed());
    if (!recorded) {
        std::printf("%-10s FAILED: the parts could not be written\n", scene.shortName);
        return 1;
    }
    const Counts& c = backend->counts();
    const double frames = double(c.frames ? c.frames : 1);
    const double ratio = c.changed ? double(c.sent) / double(c.changed) : 0.0;
    std::printf(
        "%-10s %5llu frames  changed %7.0f px/tick  damage %8.0f  sent %7.0f px/tick  %6.1f parts/tick  %5.2f x  %s"
        "  compare %5.1f us/tick\n",
        scene.shortName, static_cast<unsigned long long>(c.frames), double(c.changed) / frames,
        double(c.damaged) / frames, double(c.sent) / frames, double(c.parts) / frames, ratio,
        ratio <= 4.0 ? "met" : "missed", c.compareMicroseconds / frames);
    if (c.missed)
        std::printf("%-10s FAILED: %llu changed pixels were in no part\n", scene.shortName,
                    static_cast<unsigned long long>(c.missed));
    return c.missed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* partsFolder = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--parts") == 0) {
        partsFolder = argv[2];
        argc -= 2, argv += 2;
    }
    const char* only = argc > 1 ? argv[1] : nullptr;
    std::printf(
        "pixels sent to the screen beside the pixels changed, per tick, at %dx%d over %u s (goal: at most 4 x)\n",
        kWidth, kHeight, kRunMs / 1000);
    int failed = 0;
    for (const SceneCatalogueRow& scene : sceneCatalogue) {
        if (!scene.tick || !scene.shortName || (only && std::strcmp(only, scene.shortName) != 0)) continue;
        std::fflush(stdout);
        const pid_t child = fork();  // the saver's module-wide state is for one run
        if (child == 0) {
            const int verdict = WeighScene(scene, partsFolder);
            std::fflush(stdout);
            std::_Exit(verdict);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failed;
    }
    return failed ? 1 : 0;
}
