// Holding the screen while the full-screen windows cover it: they stay on
// top, and the first of them keeps the keyboard focus and the keyboard and
// pointer grabs. Another client raising a window over them, moving or
// resizing one of them, or taking the focus, or SDL letting a grab go (it
// does on every focus and crossing change), is answered by taking all of it
// back, again and again until the server grants it. On X11 through Xlib; elsewhere SDL's own grab is all.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/pixel_rect.h"

namespace plat::sdl {

class ScreenHold {
public:
    // `windows` are shown, each where `places` says (real pixels of the
    // screen: the monitor it covers); the first one takes the focus and the grabs.
    ScreenHold(std::vector<SDL_Window*> windows, std::vector<PixelRect> places);
    ~ScreenHold();
    ScreenHold(const ScreenHold&) = delete;
    ScreenHold& operator=(const ScreenHold&) = delete;

    // Looks at one of SDL's events for a sign that the hold may be gone.
    void notice(const SDL_Event& e);

    // Takes back what may be gone. Returns when to try again if the server
    // did not grant all of it; nothing while it is held.
    std::optional<std::uint32_t> keep(std::uint32_t now);

private:
    std::vector<SDL_Window*> windows_;
    std::vector<PixelRect> places_;
    bool x11_ = false;
    bool lost_ = true;
    std::uint32_t retryAt_ = 0;
};

}  // namespace plat::sdl
