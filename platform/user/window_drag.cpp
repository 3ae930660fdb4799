/*
 * Moves a top-level window along with the mouse, keeping one process-wide drag whose null window
 * handle means that none is in progress.
 */
#include "platform/user/window_drag.h"

#include "platform/user/window_table.h"

namespace plat::user {

namespace {

struct Drag {
    HWND window;
    int grabX = 0, grabY = 0;  // the cursor's place in the window
};

Drag& State() {
    static Drag drag;
    return drag;
}

}  // namespace

void StartDrag(HWND window) {
    Window* w = Find(window);
    if (!w || w->isChild() || IsDesktop(window)) return;
    POINT cursor;
    GetCursorPos(&cursor);
    // With the cursor at 110,65 and the window at 100,50 the grab is 10,15; a later move to 200,90
    // puts the window at 190,75.
    State() = {window, cursor.x - w->rect.left, cursor.y - w->rect.top};
}

bool DragWithMouse(const InputEvent& event) {
    Drag& drag = State();
    Window* w = Find(drag.window);
    if (!w) {
        drag = {};
        return false;
    }
    if (event.kind == InputEvent::Kind::MouseMove) {
        MoveWindow(drag.window, event.x - drag.grabX, event.y - drag.grabY, w->rect.width(), w->rect.height(), TRUE);
    } else if (event.kind == InputEvent::Kind::ButtonUp && event.button == 0) {
        drag = {};
    }
    return true;
}

void EndDrag() { State() = {}; }

}  // namespace plat::user
