// Moving a top-level window by its caption: after a press on the caption the
// window follows the mouse until the left button comes up.
#pragma once

#include "platform/backend/backend.h"
#include "platform/user/user.h"

namespace plat::user {

void StartDrag(HWND window);  // holds the window where the cursor is now
// True when a drag in progress took the event.
bool DragWithMouse(const InputEvent& event);
void EndDrag();

}  // namespace plat::user
