// Device contexts of windows: drawing into the top-level window's surface at
// the window's place, cut to the window and its parents.
#pragma once

#include <optional>

#include "platform/user/window.h"

namespace plat::user {

HDC MakeWindowDC(HWND window, bool whole, std::optional<PixelRect> withinClient = std::nullopt);
// The window (and its children) moved or changed size: its contexts follow.
void RetargetDCs(HWND window);
void DeleteDCsOf(Window& window);

}  // namespace plat::user
