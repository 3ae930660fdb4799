// Starting the browser's backend (for start-up).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace plat {

// The display scale for a screen of this many device pixels.
using ScaleForScreen = std::function<int(int deviceWidth, int deviceHeight)>;

// Null, with the reason in `error`, when the page has no canvas to draw on.
std::unique_ptr<Backend> OpenWebBackend(const ScaleForScreen& scaleFor, std::string& error);

}  // namespace plat
