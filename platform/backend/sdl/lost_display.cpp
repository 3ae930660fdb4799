/*
 * Sets Xlib's process-wide handlers, so that a lost connection ends the process at once and one
 * harmless kind of protocol error is dropped while the rest are passed on.
 */
#include "platform/backend/sdl/lost_display.h"

#include <SDL.h>
#include <unistd.h>

#include <cstring>

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace plat::sdl {

namespace {

[[noreturn]] int DisplayGone(Display*) {
    static const char message[] = "sorane: the display went away\n";
    (void)!write(2, message, sizeof message - 1);
    _exit(kDisplayLostExit);  // not exit(): its clean-up would talk to the dead server
}

XErrorHandler& OtherErrors() {
    static XErrorHandler handler = nullptr;
    return handler;
}

int StaleWakeup(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return OtherErrors() ? OtherErrors()(display, error) : 0;
}

}  // namespace

void EndCleanlyWhenTheDisplayGoes() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) EndCleanlyWhenXGoes();
}

void EndCleanlyWhenXGoes() { XSetIOErrorHandler(DisplayGone); }

void ForgiveStaleWakeups() {
    XErrorHandler previous = XSetErrorHandler(StaleWakeup);
    // On a second call the previous handler is StaleWakeup itself; storing it would make it call
    // itself without end on the first error it passes on.
    if (previous != StaleWakeup) OtherErrors() = previous;
}

}  // namespace plat::sdl
