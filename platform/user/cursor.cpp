/*
 * Keeps the current cursor and a display count, and derives from both whether the backend should
 * show the pointer. Setting the cursor and changing the count update the shared state first, then
 * go through one function that calls the backend when the answer has changed. The position is not
 * kept here but read from and written to the backend.
 */
#include "platform/user/cursor.h"

#include <algorithm>
#include <optional>

#include "platform/backend/backend.h"

namespace plat::user {

namespace {

struct CursorState {
    HCURSOR current = ArrowCursor();
    int displayCount = 0;      // shown while >= 0
    std::optional<bool> told;  // what the backend was last told
};

CursorState& State() {
    static CursorState state;
    return state;
}

void TellBackend() {
    CursorState& s = State();
    bool visible = s.current && s.displayCount >= 0;
    // After a reset `told` is empty and equals neither answer, so the next change reaches the
    // backend whatever it is.
    if (s.told != visible) CurrentBackend().showCursor(visible);
    s.told = visible;
}

}  // namespace

HCURSOR ArrowCursor() { return HCURSOR(1); }

void ResetCursor() { State() = {}; }

}  // namespace plat::user

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    plat::Backend& backend = plat::CurrentBackend();
    point->x = short(backend.cursorX());
    point->y = short(backend.cursorY());
    return TRUE;
}

void SetCursorPos(int x, int y) {
    plat::Backend& backend = plat::CurrentBackend();
    // On a screen 640 pixels wide, x = 700 becomes 639.
    backend.warpCursor(std::clamp(x, 0, backend.screenWidth() - 1), std::clamp(y, 0, backend.screenHeight() - 1));
}

HCURSOR SetCursor(HCURSOR cursor) {
    auto& s = plat::user::State();
    HCURSOR previous = s.current;
    s.current = cursor;
    plat::user::TellBackend();
    return previous;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    // Only the system's arrow: the program carries no cursors of its own.
    if (instance || name != IDC_ARROW) return HCURSOR();
    return plat::user::ArrowCursor();
}

int ShowCursor(BOOL show) {
    auto& s = plat::user::State();
    // The count is not limited: two hides need two shows before the cursor is seen again.
    s.displayCount += show ? 1 : -1;
    plat::user::TellBackend();
    return s.displayCount;
}
