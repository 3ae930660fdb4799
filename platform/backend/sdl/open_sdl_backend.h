// Starting the SDL backends without seeing SDL's or Xlib's headers (for start-up).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/sdl/hack_target.h"

namespace plat {

// The display scale for a primary monitor of this many real pixels.
using ScaleForMonitor = std::function<int(int monitorWidth, int monitorHeight)>;

// SDL on X11 or Wayland, as SDL finds it. Null, with the reason in `error`,
// when SDL finds no display or the display has no monitor. When the display
// goes away later, the program ends: on X11 at once (lost_display.h),
// elsewhere through a DisplayLost event.
std::unique_ptr<Backend> OpenSdlBackend(const ScaleForMonitor& scaleFor, std::string& error);

// Hack mode into `target` (hack_backend.h), always through Xlib (on Wayland
// too, by its X server); null, with the reason in `error`, when no X display
// opens or the target is no window of it that can be drawn into.
std::unique_ptr<Backend> OpenHackBackend(const HackTarget& target, const ScaleForMonitor& scaleFor, std::string& error);

}  // namespace plat
