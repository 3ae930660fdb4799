// Which of SDL's video drivers this run is on. SDL picks it (X11 first when
// both X11 and Wayland are there, unless SDL_VIDEODRIVER names one); the
// parts of the backend that only X11 has ask here.
#pragma once

namespace plat::sdl {

// SDL's video is initialised on the Wayland driver.
bool OnWayland();

// Whether SDL would take Wayland, told before its video starts (hack mode
// talks to X itself): the driver SDL_VIDEODRIVER names first, else X11 when
// DISPLAY is set, else Wayland when WAYLAND_DISPLAY is.
bool WaylandChosen();

}  // namespace plat::sdl
