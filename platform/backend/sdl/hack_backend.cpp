/*
 * Shows the layer's screen in one window, opened through X or SDL as the display demands, and
 * turns what happens to that window into input events. Waiting first gathers resizes and end
 * requests into a queue, then sleeps in the window until news, a signal or the deadline.
 * Presenting composes the views and hands the window the changed parts with a callback that paints
 * them. Both paths rely on the compositor, which a resize replaces.
 */
#include "platform/backend/sdl/hack_backend.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "platform/backend/sdl/sdl_preview_window.h"
#include "platform/backend/sdl/video_driver.h"
#include "platform/backend/sdl/x_target_window.h"

namespace plat {
namespace {

// This clock does not jump when the system time is set, so deadlines keep their distance: 3 s and
// 250,000,000 ns give 3250.
std::uint64_t MonotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::uint64_t(t.tv_sec) * 1000 + std::uint64_t(t.tv_nsec) / 1000000;
}

std::unique_ptr<sdl::HackWindow> OpenWindow(const HackTarget& target, std::string& error) {
    if (!sdl::WaylandChosen()) return sdl::XTargetWindow::Open(target, error);
    if (target.kind == HackTarget::Kind::Preview) return sdl::SdlPreviewWindow::Open(target.titleUtf8, error);
    error = "--root and --window-id draw into X windows, and this display is Wayland's (DISPLAY is not set)";
    return nullptr;
}

}  // namespace

std::unique_ptr<HackBackend> HackBackend::Open(const HackTarget& target, const ScaleForMonitor& scaleFor,
                                               std::string& error) {
    // Ending on a signal is ours to handle; SDL's audio would take them over.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    auto window = OpenWindow(target, error);
    if (!window) return nullptr;
    const int scale = scaleFor(window->width(), window->height());
    return std::unique_ptr<HackBackend>(new HackBackend(std::move(window), scale));
}

std::unique_ptr<Backend> OpenHackBackend(const HackTarget& target, const ScaleForMonitor& scaleFor,
                                         std::string& error) {
    return HackBackend::Open(target, scaleFor, error);
}

// The compositor's 1 by 1 size only holds the place until fitLayer() runs; a scale below 1 becomes
// 1, as fitLayer() divides by it.
HackBackend::HackBackend(std::unique_ptr<sdl::HackWindow> window, int scale)
    : startMs_(MonotonicMs()), window_(std::move(window)), scale_(std::max(scale, 1)), compositor_(1, 1, 0) {
    fitLayer();
}

// The scale stays as it was at the start and only the layer's size follows: 1923 by 1080 at scale
// 2 gives 961 by 540. The new compositor remembers no windows, so the next present redraws
// everything.
void HackBackend::fitLayer() {
    layerWidth_ = std::max(window_->width() / scale_, 1);
    layerHeight_ = std::max(window_->height() / scale_, 1);
    compositor_ = ScreenCompositor(layerWidth_, layerHeight_, 0);
}

std::uint32_t HackBackend::now() { return std::uint32_t(MonotonicMs() - startMs_); }

void HackBackend::emit(InputEvent::Kind kind) {
    InputEvent e;
    e.kind = kind;
    pending_.push_back(std::move(e));
}

void HackBackend::takeNews() {
    const sdl::HackWindow::News news = window_->take();
    if (news.resized) {
        // Fitted before the event is queued, so whoever receives it already reads the new screen
        // size.
        fitLayer();
        emit(InputEvent::Kind::ScreenResized);
    }
    // Asked once: closing the windows takes its course from there.
    if (!endAsked_ && (news.ended || signals_.raised())) {
        // raised() stays true after a signal; without this flag every later call would queue
        // another request.
        endAsked_ = true;
        emit(InputEvent::Kind::EndRequest);
    }
}

// Queued events go out even when the deadline has passed; nullopt means it passed with none
// waiting.
std::optional<InputEvent> HackBackend::waitEvent(std::optional<std::uint32_t> deadline) {
    for (takeNews(); pending_.empty(); takeNews()) {
        audio_.settle();
        int timeout = -1;
        if (deadline) {
            const std::uint32_t t = now();
            if (t >= *deadline) return std::nullopt;
            timeout = int(*deadline - t);
        }
        window_->wait(timeout, signals_.fd());
    }
    InputEvent e = std::move(pending_.front());
    pending_.pop_front();
    return e;
}

void HackBackend::present(std::span<const TopLevelView> bottomToTop) {
    // A lone window that is the whole picture unenlarged: only the tiles it
    // wrote can differ (taken before the compositor takes them with its damage).
    const Surface* lone = bottomToTop.size() == 1 && scale_ == 1 ? bottomToTop[0].surface : nullptr;
    const bool alone = lone && bottomToTop[0].screen.left == 0 && bottomToTop[0].screen.top == 0 &&
                       lone->bounds().contains(compositor_.bounds());
    if (alone) written_ = lone->tiles();
    const std::vector<PixelRect> parts = compositor_.compose(bottomToTop);
    if (parts.empty()) return;
    window_->present(
        compositor_.bounds(), parts, scale_,
        [this](const PixelRect& part, const ScreenTarget& t) { return compositor_.paint(part, t); },
        alone ? &written_ : nullptr);
}

}  // namespace plat
