// Puts rectangles of a layer surface on an SDL window's X window straight
// from the surface's own pixels, where the window's visual takes 0x00RRGGBB
// as it is: no window surface, no shared-memory image of the whole window.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>

#include "platform/gdi/surface.h"

namespace plat::sdl {

class XDirectPut {
public:
    // Null when the window is not an X11 one or its visual needs a conversion.
    static std::unique_ptr<XDirectPut> For(SDL_Window* window);
    ~XDirectPut();
    XDirectPut(const XDirectPut&) = delete;
    XDirectPut& operator=(const XDirectPut&) = delete;

    // Surface pixel (x, y) goes to window pixel (x, y); `rects` are clipped
    // to the surface, the server clips them to the window.
    void put(const Surface& source, std::span<const PixelRect> rects);

private:
    struct X;
    explicit XDirectPut(std::unique_ptr<X> x);
    std::unique_ptr<X> x_;
};

}  // namespace plat::sdl
