// Update regions (kept as one rectangle per window) and WM_PAINT.
#pragma once

#include <optional>

#include "platform/user/message_queue.h"
#include "platform/user/window.h"

namespace plat::user {

// Adds the part (client coordinates; all of it when none) to the window's
// update region and to its children's under it.
void Invalidate(HWND window, std::optional<PixelRect> part, bool erase);
// WM_PAINT for the first window that needs painting, parents before children.
std::optional<MSG> PendingPaint(const MessageFilter& filter);

}  // namespace plat::user
