/*
 * Tells whether SDL's video is on Wayland, by asking SDL once it runs, or by the environment alone
 * before that.
 */
#include "platform/backend/sdl/video_driver.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

namespace plat::sdl {

bool OnWayland() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "wayland") == 0;
}

bool WaylandChosen() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (set("SDL_VIDEODRIVER")) {
        const std::string_view drivers = std::getenv("SDL_VIDEODRIVER");
        // "x11,wayland" gives "x11", so false; without a comma the whole value is compared.
        return drivers.substr(0, drivers.find(',')) == "wayland";
    }
    return !set("DISPLAY") && set("WAYLAND_DISPLAY");
}

}  // namespace plat::sdl
