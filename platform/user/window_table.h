// All windows by handle, the desktop among them.
#pragma once

#include <memory>

#include "platform/user/window.h"

namespace plat::user {

// Null for a handle that names no window (0 included).
Window* Find(HWND window);
// The desktop: the screen as a window, always there, parent of nothing.
Window& Desktop();
HWND DesktopHandle();
bool IsDesktop(HWND window);

// Adds a window record and gives it its handle (0 when the table is full).
HWND AddWindow(std::unique_ptr<Window> window);
void RemoveWindow(HWND window);

// Every window but the desktop, in handle order.
std::vector<HWND> AllWindows();

}  // namespace plat::user
