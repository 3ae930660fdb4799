// bench_soak: every scene that ticks, run by the real saver on the headless
// backend for a million ticks (--ticks N), each in a process of its own as
// the saver runs. Prints the object counts and the memory as it goes and
// ends nonzero when any of them grew after the warm-up.
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/soak/soak_run.h"

namespace {

constexpr char kUsage[] = "usage: bench_soak [--ticks N] [--scene NAME]\n";

struct Options {
    std::uint64_t ticks = 1000000;
    std::string scene;  // a short name; empty: every scene that ticks
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; i += 2) {
        std::string name = argv[i];
        if (i + 1 >= argc) return false;
        std::string value = argv[i + 1];
        if (name == "--ticks") {
            auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), options.ticks);
            if (failure != std::errc() || end != value.data() + value.size() || options.ticks == 0) return false;
        } else if (name == "--scene") {
            options.scene = value;
        } else {
            return false;
        }
    }
    return true;
}

// The soak of one scene in a child process: a fresh layer and fresh
// module-wide state, and the sanitizers' leak check at its exit.
int SoakInChild(const SceneCatalogueRow& scene, std::uint64_t ticks) {
    std::fflush(stdout);
    pid_t child = fork();
    if (child < 0) {
        std::printf("soak %s: FAILED: cannot start a process for it\n", soak::SceneLabel(scene));
        return 1;
    }
    if (child == 0) std::exit(soak::SoakScene(scene, ticks));
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        std::printf("soak %s: FAILED: its process did not end normally\n", soak::SceneLabel(scene));
        return 1;
    }
    return WEXITSTATUS(status);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    int soaked = 0, failed = 0;
    for (const SceneCatalogueRow& scene : sceneCatalogue) {
        if (!options.scene.empty() && options.scene != soak::SceneLabel(scene)) continue;
        if (!scene.tick) {
            std::printf("soak %s: it has no tick yet, nothing to soak\n", soak::SceneLabel(scene));
            continue;
        }
        ++soaked;
        if (SoakInChild(scene, options.ticks) != 0) ++failed;
    }
    if (soaked == 0) {
        std::fprintf(stderr, "bench_soak: no scene that ticks is called %s\n%s", options.scene.c_str(), kUsage);
        return 2;
    }
    return failed ? 1 : 0;
}
