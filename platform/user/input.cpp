#include "platform/user/input.h"

#include "platform/kernel/codepage.h"
#include "platform/user/focus.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_table.h"
#include "platform/user/window_tree.h"

namespace plat::user {

namespace {

// The desktop asks to close: the platform's close command, which the window
// may refuse as it refuses the keyboard's.
void CloseRequested(HWND window) {
    Window* w = Find(window);
    if (w && !w->isChild() && !IsDesktop(window)) PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Without a display, or asked to, the program must end: every window is
// asked to close (so each releases what it holds) and the message loop is told to end.
void EndProgram() {
    for (HWND window : ZOrder()) PostMessage(window, WM_CLOSE, 0, 0);
    PostQuitMessage(0);
}

// The screen changed size: a top-most window over it from its corner (the
// saver's) is made as large as the screen is now.
void FollowScreenSize() {
    const PixelRect screen = Desktop().rect;
    const std::vector<HWND> windows = ZOrder();  // moving may reorder it
    for (HWND window : windows) {
        Window* w = Find(window);
        if (!w || w->isChild() || !IsTopmost(window) || w->rect.left != 0 || w->rect.top != 0) continue;
        if (w->rect.width() != screen.width() || w->rect.height() != screen.height())
            MoveWindow(window, 0, 0, screen.width(), screen.height(), TRUE);
    }
}

}  // namespace

std::string CharBytes(const std::string& utf8) { return plat::kernel::Utf8ToCp932(utf8).value_or(std::string()); }

void HandleInput(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp: HandleKey(event); break;
        case Kind::Text: HandleText(event); break;
        case Kind::MouseMove:
        case Kind::ButtonDown:
        case Kind::ButtonUp: HandleMouse(event); break;
        case Kind::FocusLost: AppFocusLost(); break;
        case Kind::FocusGained: AppFocusGained(); break;
        case Kind::CloseRequest: CloseRequested(HWND(event.window)); break;
        case Kind::DisplayLost:
        case Kind::EndRequest: EndProgram(); break;
        case Kind::ScreenResized: FollowScreenSize(); break;
    }
}

}  // namespace plat::user
