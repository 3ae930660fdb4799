/*
 * Installs process-wide Xlib handlers, one for a dead connection and one for protocol errors;
 * without SORANE_HAVE_X11 the public functions do nothing.
 */
#include "platform/backend/sdl/lost_display.h"

#include <SDL.h>
#include <unistd.h>

#include <cstring>

#ifdef SORANE_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace plat::sdl {

#ifdef SORANE_HAVE_X11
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
#endif

void EndCleanlyWhenTheDisplayGoes() {
#ifdef SORANE_HAVE_X11
    // SDL names no driver until its video has started, so a call before that installs nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) EndCleanlyWhenXGoes();
#endif
}

void EndCleanlyWhenXGoes() {
#ifdef SORANE_HAVE_X11
    XSetIOErrorHandler(DisplayGone);
#endif
}

void ForgiveStaleWakeups() {
#ifdef SORANE_HAVE_X11
    XErrorHandler previous = XSetErrorHandler(StaleWakeup);
    // On a second call the replaced handler is StaleWakeup itself; saving it would make
    // StaleWakeup call itself without end on the errors it passes on.
    if (previous != StaleWakeup) OtherErrors() = previous;
#endif
}

}  // namespace plat::sdl
