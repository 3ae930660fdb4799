/*
 * Shows a layer's picture in an SDL window by one of two ways. A surface that covers the window
 * unenlarged is offered to XDirectPut first; everything else is painted into SDL's window surface,
 * through staging_ when that has another pixel format. stale_ ties the ways together: a resize, a
 * new surface or a change of way makes the next show draw everything instead of the parts.
 * shownDirect_ tells which way holds the last picture.
 */
#include "platform/backend/sdl/sdl_window.h"

#include <vector>

namespace plat::sdl {
namespace {

SDL_Rect ToSdl(const PixelRect& r) { return {r.left, r.top, r.width(), r.height()}; }

// The pitch is in bytes and the picture counts pixels, so this holds for 32-bit surfaces only.
RealPicture PictureOf(SDL_Surface* s) { return {static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4}; }

// Black where the picture does not reach (`drawn` real pixels of it).
void FillMargins(SDL_Surface* s, const PixelRect& drawn) {
    const Uint32 black = SDL_MapRGB(s->format, 0, 0, 0);
    const PixelRect d = drawn.intersect({0, 0, s->w, s->h});
    if (d.empty()) {
        SDL_FillRect(s, nullptr, black);
        return;
    }
    // Top and bottom run the full width, left and right only between them. With 100x80 and a
    // picture from (10, 20) to (90, 60) that is 100x20 above and below and 10x40 on each side.
    const SDL_Rect margins[] = {{0, 0, s->w, d.top},
                                {0, d.bottom, s->w, s->h - d.bottom},
                                {0, d.top, d.left, d.height()},
                                {d.right, d.top, s->w - d.right, d.height()}};
    for (const SDL_Rect& m : margins)
        if (m.w > 0 && m.h > 0) SDL_FillRect(s, &m, black);
}

}  // namespace

SdlWindow::SdlWindow(const std::string& titleUtf8, const PixelRect& real, Uint32 flags)
    : real_(real), title_(titleUtf8) {
    window_ = SDL_CreateWindow(titleUtf8.c_str(), real.left, real.top, std::max(real.width(), 1),
                               std::max(real.height(), 1), flags);
}

SdlWindow::~SdlWindow() {
    // Only staging_ is freed here: surface_ belongs to SDL and goes with the window.
    if (staging_) SDL_FreeSurface(staging_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::place(const PixelRect& real) {
    if (real.left != real_.left || real.top != real_.top) SDL_SetWindowPosition(window_, real.left, real.top);
    if (real.width() != real_.width() || real.height() != real_.height()) {
        // Stored before keepSize(), which reads it. The limits must move before the size does,
        // since SDL holds a new size within them.
        real_ = real;
        if (keepSize_) keepSize();
        SDL_SetWindowSize(window_, std::max(real.width(), 1), std::max(real.height(), 1));
        stale_ = true;
    }
    real_ = real;
}

void SdlWindow::keepSize() {
    keepSize_ = true;
    const int w = std::max(real_.width(), 1), h = std::max(real_.height(), 1);
    // Widened first, so that the two limits never cross.
    SDL_SetWindowMaximumSize(window_, std::max(w, 16384), std::max(h, 16384));
    // Going from 300 to 500 wide, SDL would refuse this minimum if the old maximum of 300 still
    // stood.
    SDL_SetWindowMinimumSize(window_, w, h);
    SDL_SetWindowMaximumSize(window_, w, h);
}

void SdlWindow::setTitle(const std::string& titleUtf8) {
    if (titleUtf8 == title_) return;
    title_ = titleUtf8;
    SDL_SetWindowTitle(window_, title_.c_str());
}

// The window's surface, or null. One that SDL made anew holds garbage:
// stale_ stays set until all of it has been drawn.
SDL_Surface* SdlWindow::freshSurface() {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    // The stale_ test matters too: after a resize a new surface may sit at the old one's address.
    if (!s || (s == surface_ && !stale_)) return s;
    surface_ = s;
    stale_ = true;
    if (staging_) SDL_FreeSurface(staging_);
    staging_ = nullptr;
    // Both formats keep the colour in the low three bytes as the painter writes it; for others the
    // blit from staging_ converts.
    const Uint32 format = s->format->format;
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888)
        staging_ = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_RGB888);
    return s;
}

void SdlWindow::show(const PixelRect& bounds, std::span<const PixelRect> parts, int offsetX, int offsetY, int scale,
                     const Painter& paint) {
    if (!window_) return;
    // The last picture went past SDL's surface, so what that holds is older than the window and no
    // part of it can be kept.
    if (shownDirect_) stale_ = true;
    shownDirect_ = false;
    SDL_Surface* target = freshSurface();
    if (!target) return;
    // Read after freshSurface(), which may set stale_, and before it is cleared below.
    const bool whole = stale_;
    if (whole) parts = std::span<const PixelRect>(&bounds, 1);
    stale_ = false;
    const bool direct = !staging_;
    SDL_Surface* drawn = direct ? target : staging_;
    // A zero top byte would mean transparent in an ARGB surface: 0x00123456 is to be stored as
    // 0xFF123456.
    const std::uint32_t alpha = target->format->format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0u;
    const ScreenTarget to{PictureOf(drawn), offsetX, offsetY, scale, alpha};
    std::vector<SDL_Rect> rects;
    for (const PixelRect& part : parts) {
        const PixelRect real = paint(part, to);
        if (real.empty()) continue;
        SDL_Rect r = ToSdl(real);
        if (!direct) {
            // A copy, because SDL writes the clipped rectangle back into the destination it is
            // given.
            SDL_Rect at = r;
            SDL_BlitSurface(staging_, &r, target, &at);
        }
        rects.push_back(r);
    }
    if (whole) {
        // Goes to the target itself, after the blits; the update below then takes in the margins
        // as well as the picture.
        FillMargins(target, RealRectOf(bounds, to.picture, offsetX, offsetY, scale));
        rects.assign(1, SDL_Rect{0, 0, target->w, target->h});
    }
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
}

void SdlWindow::show(const Surface& source, std::span<const PixelRect> parts, int offsetX, int offsetY, int scale,
                     const TileMask* tiles) {
    // An 800x600 window takes an 800x600 source this way, but not one 799 wide, which would leave
    // a margin to blacken.
    const bool covers = scale == 1 && offsetX == 0 && offsetY == 0 && source.width() >= real_.width() &&
                        source.height() >= real_.height();
    if (covers && showDirect(source, parts, tiles)) return;
    show(source.bounds(), parts, offsetX, offsetY, scale, [&](const PixelRect& part, const ScreenTarget& t) {
        return BlowUp(source, part, t.picture, t.offsetX, t.offsetY, t.scale, t.orBits);
    });
}

bool SdlWindow::showDirect(const Surface& source, std::span<const PixelRect> parts, const TileMask* tiles) {
    // Asked once per window; a null answer is kept as well, and later shows go straight to the
    // surface.
    if (!directTried_) direct_ = XDirectPut::For(window_);
    directTried_ = true;
    if (!direct_) return false;
    const PixelRect whole{0, 0, real_.width(), real_.height()};
    // Worked out before the flags change. Unless the last show was direct and nothing went stale
    // since, the whole window is put.
    const bool shownBefore = !stale_ && shownDirect_;
    if (!shownBefore) parts = std::span<const PixelRect>(&whole, 1);
    stale_ = false;
    shownDirect_ = true;
    direct_->put(source, parts, shownBefore, tiles);
    return true;
}

void SdlWindow::refresh() {
    if (shownDirect_)
        stale_ = true;  // the surface has it: the next show() puts all of it again
    else if (window_ && surface_ && !stale_)
        SDL_UpdateWindowSurface(window_);
}

}  // namespace plat::sdl
