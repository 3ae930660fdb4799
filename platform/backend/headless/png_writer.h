// Saving a surface as a PNG picture: for test snapshots and the capture tool.
#pragma once

#include <string>

#include "platform/gdi/surface.h"

namespace plat {

// 8-bit RGB; false when the file cannot be written.
bool WritePng(const Surface& surface, const std::string& path);

}  // namespace plat
