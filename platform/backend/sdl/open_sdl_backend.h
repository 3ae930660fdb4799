// Starting the SDL backend without seeing SDL's headers (for start-up).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace plat {

// The display scale for a primary monitor of this many real pixels.
using ScaleForMonitor = std::function<int(int monitorWidth, int monitorHeight)>;

// Null, with the reason in `error`, when there is no display. When the
// display goes away later, the process ends (see lost_display.h).
std::unique_ptr<Backend> OpenSdlBackend(const ScaleForMonitor& scaleFor, std::string& error);

}  // namespace plat
