// The program's start: what the run-time library's start-up did on the
// platform. It picks the backend, makes the module's instance, finds out
// whether another copy runs, hands the command line over in CP932 and calls
// the program's main routine.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/backend/backend.h"
#include "platform/kernel/module.h"
#include "platform/types.h"

namespace plat {

using MainRoutine = int (*)(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

// The exit code when the program cannot start (no display where one is
// required, an unknown backend) or the layer gives up on it.
inline constexpr int kStartFailure = 2;

// The system's part of the desktop's forms (desktop_options.h): the run's
// scene by short name (CP932; empty: the stored one) and sound (-1 as
// stored, 0 off, 1 on). 0 goes on; anything else is the exit code, the
// reason already said.
using RunChoiceRoutine = int (*)(LPCSTR sceneName, int sound);

// The scenes' short names, separated by blanks, for the usage text.
using SceneNamesRoutine = LPCSTR (*)();

// Runs `mainRoutine` and returns its result as the exit code; "--version"
// alone prints the program's version instead, and "--help" the usage (both
// open nothing). The desktop's forms (a daemon's window, the root, a
// preview window) run it as "/s" in that window, without the instance
// lock: a daemon may run one copy per monitor beside a preview, and none of
// them holds the screen.
int RunProgram(int argc, char** argv, const ModuleImage& module, MainRoutine mainRoutine,
               RunChoiceRoutine chooseRun = nullptr, SceneNamesRoutine sceneNames = nullptr);

// A backend that SORANE_BACKEND can name, and how to open it: the backend,
// or null with the reason in `error`.
struct BackendChoice {
    std::string_view name;
    std::unique_ptr<Backend> (*open)(std::string& error);
};

// Every backend a run can choose, the first the one used when none is named
// (sdl, which fails without a display; headless only when asked for; in the
// web build, web alone).
std::span<const BackendChoice> BackendChoices();

// The backend for this run: the one SORANE_BACKEND names, else the first of
// BackendChoices. Null, with the reason in `error`, when it cannot open or
// the name is none of theirs (the message lists their names).
std::unique_ptr<Backend> ChooseBackend(std::string& error);

// The arguments after the program's name, joined by single blanks and
// converted from UTF-8 to CP932; a character CP932 lacks becomes '?'.
std::string CommandLineOf(int argc, char** argv);

}  // namespace plat
