/*
 * Opens a resizable SDL window on its own hold of SDL's video and gives both back on destruction.
 * wait() leaves an event in SDL's queue and take() drains that queue, so the two are meant to
 * alternate. take() also keeps the size and ended_ up to date; once ended_ is set it stays set,
 * and wait() then returns at once. Drawing is left to SdlWindow.
 */
#include "platform/backend/sdl/sdl_preview_window.h"

#include <poll.h>

#include <algorithm>

namespace plat::sdl {
namespace {

constexpr int kPreviewWidth = 640, kPreviewHeight = 480;
// SDL cannot wait on our signal pipe too: it is looked at this often.
constexpr int kSignalLookMs = 50;

}  // namespace

std::unique_ptr<SdlPreviewWindow> SdlPreviewWindow::Open(const std::string& titleUtf8, std::string& error) {
    // Set before the video starts, because SDL decides there whether to hold the screensaver off.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Made only once the video has started, so the SDL_QuitSubSystem() in its destructor matches
    // an init that succeeded.
    std::unique_ptr<SdlPreviewWindow> w(new SdlPreviewWindow);
    const PixelRect place{0, 0, kPreviewWidth, kPreviewHeight};
    w->window_ = std::make_unique<SdlWindow>(titleUtf8, place, SDL_WINDOW_RESIZABLE);
    if (!w->window_->ok()) {
        error = std::string("no window (") + SDL_GetError() + ")";
        return nullptr;  // the destructor gives the video back
    }
    SDL_GetWindowSize(w->window_->get(), &w->width_, &w->height_);
    return w;
}

SdlPreviewWindow::~SdlPreviewWindow() {
    // The window has to go while the video is still up; left to the member's own destruction it
    // would go after the quit.
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SdlPreviewWindow::News SdlPreviewWindow::take() {
    News news;
    SDL_Event e;
    while (!ended_ && SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) ended_ = true;  // the display went away
        if (e.type != SDL_WINDOWEVENT) continue;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) ended_ = true;
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) window_->refresh();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            const int w = std::max(e.window.data1, 1), h = std::max(e.window.data2, 1);
            window_->invalidate();
            // Kept over the whole drain: 640 to 800 and back to 640 in one call still counts as
            // resized.
            news.resized = news.resized || w != width_ || h != height_;
            width_ = w;
            height_ = h;
        }
    }
    news.ended = ended_;
    return news;
}

void SdlPreviewWindow::present(const PixelRect& bounds, std::span<const PixelRect> parts, int scale,
                               const Painter& paint, const TileMask*) {
    window_->show(bounds, parts, 0, 0, scale, paint);
}

void SdlPreviewWindow::wait(int timeoutMs, int signalFd) {
    for (int left = timeoutMs; !ended_;) {
        // A timeout of 120 is slept as 50, 50 and 20; 0 looks once at the events and the pipe; a
        // negative one never runs out.
        const int slice = left < 0 ? kSignalLookMs : std::min(left, kSignalLookMs);
        if (SDL_WaitEventTimeout(nullptr, slice)) return;  // the event stays for take()
        pollfd fd{signalFd, POLLIN, 0};
        if (signalFd >= 0 && poll(&fd, 1, 0) > 0) return;
        if (left >= 0 && (left -= slice) <= 0) return;
    }
}

}  // namespace plat::sdl
