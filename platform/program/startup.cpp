#include "platform/program/startup.h"

#ifndef __EMSCRIPTEN__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <span>
#include <string_view>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/backend/web/open_web_backend.h"
#else
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/open_sdl_backend.h"
#endif
#include "platform/kernel/codepage.h"
#include "platform/program/desktop_options.h"
#include "platform/program/display_scale.h"
#include "platform/program/instance_lock.h"
#include "platform/user/user.h"

namespace plat {
namespace {

#ifndef __EMSCRIPTEN__
// What a run without a display shows on: the platform's classic VGA screen.
constexpr int kHeadlessWidth = 640, kHeadlessHeight = 480;
#endif

// The previous instance of a copy in another process: nonzero, and no
// handle of ours, for it cannot be used for anything but asking.
const HINSTANCE kOtherCopy{0xFFFF};

// The leading one bits of the first byte give the length: 0xE3, binary 11100011, starts a sequence
// of three.
std::size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;  // not a lead byte: taken alone, and refused by the conversion
}

std::string ToCp932(std::string_view utf8) {
    if (auto whole = kernel::Utf8ToCp932(utf8)) return *whole;
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t n = std::min(Utf8Length(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
        out += kernel::Utf8ToCp932(utf8.substr(at, n)).value_or("?");
        at += n;
    }
    return out;
}

#ifdef __EMSCRIPTEN__
// In a browser the page is the display.
std::unique_ptr<Backend> OpenWeb(std::string& error) { return OpenWebBackend(ChooseScale, error); }
#else
std::unique_ptr<Backend> OpenSdl(std::string& error) {
    // Without a display there is nothing to save or configure: headless runs
    // only on request, for tests and pictures, never as a silent fallback.
    std::string why;
    if (auto sdl = OpenSdlBackend(ChooseScale, why)) return sdl;
    error = "no display (" + why + "); SORANE_BACKEND=headless runs without one";
    return nullptr;
}

std::unique_ptr<Backend> OpenHeadless(std::string&) {
    return std::make_unique<HeadlessBackend>(kHeadlessWidth, kHeadlessHeight);
}
#endif

// "a", "a or b", "a, b or c".
std::string NamesOf(std::span<const BackendChoice> choices) {
    std::string names;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) names += i + 1 == choices.size() ? " or " : ", ";
        names += choices[i].name;
    }
    return names;
}

}  // namespace

std::string CommandLineOf(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return ToCp932(line);
}

std::span<const BackendChoice> BackendChoices() {
    static constexpr BackendChoice choices[] = {
#ifdef __EMSCRIPTEN__
        {"web", OpenWeb},
#else
        {"sdl", OpenSdl},
        {"headless", OpenHeadless},
#endif
    };
    return choices;
}

std::unique_ptr<Backend> ChooseBackend(std::string& error) {
    const char* forced = std::getenv("SORANE_BACKEND");
    const std::string_view name = forced && *forced ? forced : BackendChoices().front().name;
    for (const BackendChoice& choice : BackendChoices())
        if (choice.name == name) return choice.open(error);
    error = "SORANE_BACKEND=" + std::string(name) + " names no backend (" + NamesOf(BackendChoices()) + ")";
    return nullptr;
}

namespace {

int RunModule(std::unique_ptr<Backend> backend, const ModuleImage& module, MainRoutine mainRoutine,
              std::string commandLineCp932, HINSTANCE previousInstance) {
    SetBackend(std::move(backend));
    int result = kStartFailure;
    if (const HINSTANCE instance = LoadModuleImage(module)) {
        std::vector<char> commandLine(commandLineCp932.begin(), commandLineCp932.end());
        commandLine.push_back('\0');
        try {
            result = mainRoutine(instance, previousInstance, commandLine.data(), SW_SHOWNORMAL);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "sorane: %s\n", e.what());
            result = kStartFailure;
        }
        FreeModuleImage(instance);
    } else {
        std::fprintf(stderr, "sorane: the module cannot be loaded\n");
    }
    SetBackend(nullptr);
#ifdef __EMSCRIPTEN__
    // A main that returns after Asyncify's waits exits nothing in emscripten
    // 3.1.6, so the page is told here (it hears a run's end once).
    EM_ASM(
        {
            if (Module.onExit) Module.onExit($0);
        },
        result);
#endif
    return result;
}

#ifndef __EMSCRIPTEN__
HackTarget TargetOf(const DesktopOptions& options, const ModuleImage& module) {
    HackTarget target;
    switch (options.target) {
        case DesktopOptions::Target::Window: target.kind = HackTarget::Kind::Window; break;
        case DesktopOptions::Target::Root: target.kind = HackTarget::Kind::Root; break;
        default: target.kind = HackTarget::Kind::Preview; break;
    }
    target.window = options.windowId;
    target.titleUtf8 = kernel::Cp932ToUtf8(module.moduleName).value_or("sorane");
    return target;
}
#endif

int RunInWindow(const DesktopOptions& options, const ModuleImage& module, MainRoutine mainRoutine,
                RunChoiceRoutine chooseRun) {
    if (chooseRun) {
        if (const int refused = chooseRun(ToCp932(options.sceneName).c_str(), options.sound)) return refused;
    }
    std::string error;
#ifdef __EMSCRIPTEN__
    // A page shows the chosen scene over its whole window.
    std::unique_ptr<Backend> backend = OpenWebBackend(ChooseScale, error);
#else
    std::unique_ptr<Backend> backend = OpenHackBackend(TargetOf(options, module), ChooseScale, error);
#endif
    if (!backend) {
        std::fprintf(stderr, "sorane: %s\n", error.c_str());
        return kStartFailure;
    }
    return RunModule(std::move(backend), module, mainRoutine, "/s", HINSTANCE());
}

}  // namespace

int RunProgram(int argc, char** argv, const ModuleImage& module, MainRoutine mainRoutine, RunChoiceRoutine chooseRun,
               SceneNamesRoutine sceneNames) {
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("sorane %s\n", SORANE_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // A password is typed into this process (the saver's prompt, the change
    // dialog of the settings): no core dump of it, and no other process of
    // the user's may attach to it and read its memory. A page has neither:
    // the browser keeps other pages out of it.
#ifndef __EMSCRIPTEN__
    if (prctl(PR_SET_DUMPABLE, 0) != 0) {
        std::fprintf(stderr, "sorane: cannot keep the process from being dumped: %s\n", std::strerror(errno));
        return kStartFailure;
    }
#endif
    std::string error;
    const auto desktop =
        ParseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc), std::getenv("XSCREENSAVER_WINDOW"), error);
    if (!desktop) {
        std::fprintf(stderr, "sorane: %s\n%s", error.c_str(), DesktopUsage().c_str());
        return kStartFailure;
    }
    if (desktop->target == DesktopOptions::Target::Help) {
        std::fputs(DesktopHelp(sceneNames ? kernel::Cp932ToUtf8(sceneNames()).value_or("") : "").c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (desktop->target != DesktopOptions::Target::Program)
        return RunInWindow(*desktop, module, mainRoutine, chooseRun);

    const InstanceLock lock(module.moduleName);  // first, so two copies started together decide at once
    std::unique_ptr<Backend> backend = ChooseBackend(error);
    if (!backend) {
        std::fprintf(stderr, "sorane: %s\n", error.c_str());
        return kStartFailure;
    }
    return RunModule(std::move(backend), module, mainRoutine, CommandLineOf(argc, argv),
                     lock.anotherRuns() ? kOtherCopy : HINSTANCE());
}

}  // namespace plat
