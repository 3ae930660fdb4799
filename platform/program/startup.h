// The program's start: what the run-time library's start-up did on the
// platform. It picks the backend, makes the module's instance, finds out
// whether another copy runs, hands the command line over in CP932 and calls
// the program's main routine.
#pragma once

#include <memory>
#include <string>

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

// Runs `mainRoutine` and returns its result as the exit code. The desktop's
// forms (a daemon's window, the root, a preview window) run it as "/s" in
// that window, without the instance lock: a daemon may run one copy per
// monitor beside a preview, and none of them holds the screen. "--help"
// and "--version" print to standard output and open nothing.
int RunProgram(int argc, char** argv, const ModuleImage& module, MainRoutine mainRoutine,
               RunChoiceRoutine chooseRun = nullptr, SceneNamesRoutine sceneNames = nullptr);

// The backend for this run. SORANE_BACKEND=sdl or =headless forces one;
// otherwise SDL when a display can be opened, else headless (said on
// standard error). Null, with the reason in `error`, when the forced SDL
// backend finds no display or the name is unknown.
std::unique_ptr<Backend> ChooseBackend(std::string& error);

// The arguments after the program's name, joined by single blanks and
// converted from UTF-8 to CP932; a character CP932 lacks becomes '?'.
std::string CommandLineOf(int argc, char** argv);

}  // namespace plat
