// Starting the SDL backend without seeing SDL's headers (for start-up).
#pragma once

#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace plat {

// Null, with the reason in `error`, when there is no display. When the
// display goes away later, the process ends (see lost_display.h).
std::unique_ptr<Backend> OpenSdlBackend(std::string& error);

}  // namespace plat
