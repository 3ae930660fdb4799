/*
 * Takes the windows down first, while the rest of the window manager still works for their
 * procedures, then clears the remaining parts one by one, with the window classes last.
 */
#include "platform/user/layer_reset.h"

#include "platform/user/clock.h"
#include "platform/user/cursor.h"
#include "platform/user/focus.h"
#include "platform/user/hooks.h"
#include "platform/user/icons.h"
#include "platform/user/input.h"
#include "platform/user/key_state.h"
#include "platform/user/key_text.h"
#include "platform/user/message_queue.h"
#include "platform/user/proc_instance.h"
#include "platform/user/text_input.h"
#include "platform/user/timers.h"
#include "platform/user/window_class.h"
#include "platform/user/window_dc.h"
#include "platform/user/window_table.h"

namespace plat::user {

void ResetLayer() {
    // Windows first: what they do as they go may touch everything else.
    for (bool progress = true; progress;) {
        progress = false;
        // DestroyWindow stands left of the || so that it runs for each window even after a
        // success. The passes repeat until one destroys nothing, which also catches windows
        // created by a procedure during the teardown.
        for (HWND window : AllWindows()) progress = DestroyWindow(window) || progress;
    }
    DeleteDCsOf(*Find(DesktopHandle()));
    KillAllTimers();
    UnhookAll();
    FreeAllProcInstances();
    DestroyModuleIcons();
    ClearQueue();
    ForgetAllKeyText();
    ResetKeyState();
    ResetMouse();
    ResetFocus();
    ResetCursor();
    ResetTextInput();
    ResetClock();
    ForgetAllClasses();
}

}  // namespace plat::user
