// One SDL window and its picture: layer pixels are enlarged into the
// window's surface and only the real rectangles that changed are shown.
#pragma once

#include <SDL.h>

#include <functional>
#include <span>
#include <string>

#include "platform/backend/pixel_scaler.h"
#include "platform/backend/sdl/hack_window.h"
#include "platform/backend/sdl/x_direct_put.h"
#include "platform/gdi/surface.h"

namespace plat::sdl {

class SdlWindow {
public:
    // A window at `real` (desktop pixels) with SDL's `flags`; check ok() afterwards.
    SdlWindow(const std::string& titleUtf8, const PixelRect& real, Uint32 flags);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool ok() const { return window_ != nullptr; }
    SDL_Window* get() const { return window_; }
    Uint32 id() const { return window_ ? SDL_GetWindowID(window_) : 0; }
    const PixelRect& real() const { return real_; }

    // Moves and resizes the window; the next show() redraws all of it.
    void place(const PixelRect& real);
    void setTitle(const std::string& titleUtf8);
    // The window's size is its own: the desktop may not resize it, and
    // place() keeps it so.
    void keepSize();

    using Painter = HackWindow::Painter;

    // Shows `parts` of a layer picture of `bounds` that `paint` draws, real
    // pixel (x, y) of the window showing layer pixel ((x + offsetX) / scale,
    // (y + offsetY) / scale). When the window's surface is new (first show, a
    // resize), all of it is drawn, black where the picture does not reach.
    void show(const PixelRect& bounds, std::span<const PixelRect> parts, int offsetX, int offsetY, int scale,
              const Painter& paint);
    // The same for a surface of the layer's own. One that covers the window
    // unenlarged goes straight from its pixels to the screen where the
    // display takes them as they are, so the window needs no surface of SDL's.
    // `tiles`, when given, are the tiles of `source` written since its last
    // show: only they can differ from what the window shows.
    void show(const Surface& source, std::span<const PixelRect> parts, int offsetX, int offsetY, int scale,
              const TileMask* tiles = nullptr);

    // The window's surface is to be drawn anew (SDL resized it).
    void invalidate() { stale_ = true; }

    // Puts the window's last picture on the screen again (after an expose);
    // one shown straight from a layer surface gets it at the next show().
    void refresh();

private:
    SDL_Surface* freshSurface();
    bool showDirect(const Surface& source, std::span<const PixelRect> parts, const TileMask* tiles);

    SDL_Window* window_ = nullptr;
    PixelRect real_;
    std::string title_;
    SDL_Surface* surface_ = nullptr;  // SDL's own; valid until the window's size changes
    SDL_Surface* staging_ = nullptr;  // ours, when the window's pixel format is not 0x00RRGGBB
    bool stale_ = true;               // the next show() draws everything
    std::unique_ptr<XDirectPut> direct_;
    bool directTried_ = false;
    bool shownDirect_ = false;  // the last show() went past SDL's surface, which is behind now
    bool keepSize_ = false;
};

}  // namespace plat::sdl
