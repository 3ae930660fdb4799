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

// Null, with the reason in `error`, when there is no display. When the
// display goes away later, the process ends (see lost_display.h).
std::unique_ptr<Backend> OpenSdlBackend(const ScaleForMonitor& scaleFor, std::string& error);

// Hack mode into `target` (hack_backend.h); null, with the reason in
// `error`, when there is no display, the target is no window, or the
// program was built without Xlib.
std::unique_ptr<Backend> OpenHackBackend(const HackTarget& target, const ScaleForMonitor& scaleFor, std::string& error);

}  // namespace plat
