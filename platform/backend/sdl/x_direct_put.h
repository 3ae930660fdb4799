// Puts rectangles of a layer surface on an SDL window's X window, where the
// window's visual takes 0x00RRGGBB as it is: no window surface of SDL's. A
// local server gets them through an image in shared memory, all of a frame
// in one request; another one straight from the surface's own pixels.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>

#include "platform/gdi/surface.h"

namespace plat::sdl {

class XImageBuffer;

class XDirectPut {
public:
    // Null when the window is not an X11 one or its visual needs a conversion.
    static std::unique_ptr<XDirectPut> For(SDL_Window* window);
    ~XDirectPut();
    XDirectPut(const XDirectPut&) = delete;
    XDirectPut& operator=(const XDirectPut&) = delete;

    // Surface pixel (x, y) goes to window pixel (x, y); `rects` are clipped
    // to the surface, the server clips them to the window. With `shownBefore`
    // the window shows what was put last, so only what differs from it goes
    // (read only in `tiles`, when given).
    void put(const Surface& source, std::span<const PixelRect> rects, bool shownBefore, const TileMask* tiles);

private:
    struct X;
    explicit XDirectPut(std::unique_ptr<X> x);
    // The shared image for a surface of this size, or null.
    XImageBuffer* sharedFor(const Surface& source);

    std::unique_ptr<X> x_;
    std::unique_ptr<XImageBuffer> shared_;
    bool sharing_ = true;  // till the server refuses it
    bool fresh_ = false;   // the shared image was just made
};

}  // namespace plat::sdl
