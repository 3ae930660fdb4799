#include "platform/backend/sdl/lost_display.h"

#include <SDL.h>
#include <unistd.h>

#include <cstring>

#ifdef SORANE_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace plat::sdl {

#ifdef SORANE_HAVE_X11
namespace {

[[noreturn]] int DisplayGone(Display*) {
    static const char message[] = "sorane: the display went away\n";
    (void)!write(2, message, sizeof message - 1);
    _exit(kDisplayLostExit);  // not exit(): its clean-up would talk to the dead server
}

}  // namespace
#endif

void EndCleanlyWhenTheDisplayGoes() {
#ifdef SORANE_HAVE_X11
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) XSetIOErrorHandler(DisplayGone);
#endif
}

}  // namespace plat::sdl
