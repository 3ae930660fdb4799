#include "platform/backend/sdl/sdl_backend.h"

#include <algorithm>

#include "platform/backend/sdl/lost_display.h"
#include "platform/backend/sdl/video_driver.h"

namespace plat {
namespace {

// SDL falls back on drivers that show nothing; they count as a display only
// when asked for by name (SDL_VIDEODRIVER, as the tests do).
bool ShowsNothing(const char* driver) {
    if (SDL_getenv("SDL_VIDEODRIVER")) return false;
    return !driver || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
}

void SetHints() {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");  // the monitor may still power down
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // closing a dialog is the program's affair
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Open(const ScaleForMonitor& scaleFor, std::string& error) {
    SetHints();
    sdl::ForgiveStaleWakeups();  // first, so that SDL keeps it beneath its own and puts it back as it ends
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
        error = "none found";
        SDL_Quit();
        return nullptr;
    }
    // Window surfaces straight through X11's shared memory: only the changed
    // rectangles travel, where SDL's texture framebuffer presents everything.
    // Wayland has no other way: there the hint would leave every window
    // without a surface, and nothing would ever be shown.
    if (!sdl::OnWayland()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdl::EndCleanlyWhenTheDisplayGoes();
    SDL_StopTextInput();  // SDL starts it by itself; only an edit field wants it
    std::vector<PixelRect> monitors;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            monitors.push_back({r.x, r.y, r.x + r.w, r.y + r.h});
    }
    if (monitors.empty()) {
        error = "the display has no monitor";
        SDL_Quit();
        return nullptr;
    }
    const int scale = scaleFor(monitors[0].width(), monitors[0].height());
    return std::unique_ptr<SdlBackend>(new SdlBackend(sdl::MakeDisplayLayout(std::move(monitors), scale)));
}

std::unique_ptr<Backend> OpenSdlBackend(const ScaleForMonitor& scaleFor, std::string& error) {
    return SdlBackend::Open(scaleFor, error);
}

SdlBackend::SdlBackend(sdl::DisplayLayout layout)
    : layout_(std::move(layout)), compositor_(layout_.layerWidth(), layout_.layerHeight(), 0) {}

SdlBackend::~SdlBackend() {
    // The screen and the grabs go back to the user first: closing the audio
    // device afterwards waits while SDL lets the device's buffer drain.
    closeFullScreen();
    desktop_.clear();
}

int SdlBackend::cursorX() { return cursor().x; }

int SdlBackend::cursorY() { return cursor().y; }

SdlBackend::Point SdlBackend::cursor() {
    if (cursor_) return *cursor_;
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return {layout_.toLayerX(x), layout_.toLayerY(y)};
}

void SdlBackend::warpCursor(int x, int y) {
    x = std::clamp(x, 0, screenWidth() - 1);
    y = std::clamp(y, 0, screenHeight() - 1);
    SDL_WarpMouseGlobal(layout_.toRealX(x), layout_.toRealY(y));
    // The move that the warp itself causes comes back as an event; drop it.
    cursor_ = Point{x, y};
}

void SdlBackend::showCursor(bool visible) {
    cursorWanted_ = visible;
    applyCursor();
}

void SdlBackend::applyCursor() {
    const bool shown = cursorWanted_ && monitors_.empty();
    if (shown == cursorShown_) return;
    cursorShown_ = shown;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::setTextInput(bool on) {
    if (on == textInput_) return;
    textInput_ = on;
    keyText_.clear();
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

PixelRect SdlBackend::realRectOf(const PixelRect& screen) const {
    return {layout_.toRealX(screen.left), layout_.toRealY(screen.top), layout_.toRealX(screen.right),
            layout_.toRealY(screen.bottom)};
}

void SdlBackend::present(std::span<const TopLevelView> bottomToTop) {
    const auto top = std::find_if(bottomToTop.rbegin(), bottomToTop.rend(),
                                  [](const TopLevelView& v) { return v.topmostFullScreen; });
    if (top == bottomToTop.rend()) {
        closeFullScreen();
        presentDesktop(bottomToTop);
        return;
    }
    const std::size_t first = std::size_t(bottomToTop.rend() - top) - 1;
    for (std::size_t i = 0; i < first; ++i)  // hidden behind it, but keep their dirty parts in step
        if (bottomToTop[i].surface) TakeDamage(*bottomToTop[i].surface);
    presentDesktop({});
    presentFullScreen(bottomToTop.subspan(first));
}

void SdlBackend::presentFullScreen(std::span<const TopLevelView> views) {
    if (fullScreenWindow_ != views.front().window) {
        closeFullScreen();
        openFullScreen(views.front());
    }
    // A lone window over a lone monitor is the whole picture: shown from its
    // own surface, where only the tiles it wrote can differ (taken before the
    // compositor takes its damage, and them with it).
    const Surface* lone = views.size() == 1 && monitors_.size() == 1 ? views[0].surface : nullptr;
    const bool alone = lone && views[0].screen.left == 0 && views[0].screen.top == 0 &&
                       lone->bounds().contains(compositor_.bounds()) &&
                       monitors_[0]->real().left == layout_.bounds.left &&
                       monitors_[0]->real().top == layout_.bounds.top;
    if (alone) written_ = lone->tiles();
    const std::vector<PixelRect> parts = compositor_.compose(views);
    if (alone) {
        monitors_[0]->show(*lone, parts, 0, 0, layout_.scale, &written_);
        return;
    }
    const auto paint = [this](const PixelRect& part, const ScreenTarget& t) { return compositor_.paint(part, t); };
    for (const auto& monitor : monitors_)
        monitor->show(compositor_.bounds(), parts, monitor->real().left - layout_.bounds.left,
                      monitor->real().top - layout_.bounds.top, layout_.scale, paint);
}

void SdlBackend::openFullScreen(const TopLevelView& view) {
    // A Wayland client cannot place its windows: each asks for its output's
    // full screen, which also gives it the keyboard.
    const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR |
                         (sdl::OnWayland() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    for (const PixelRect& m : layout_.monitors) {
        auto window = std::make_unique<sdl::SdlWindow>(view.titleUtf8, m, flags);
        if (window->ok()) monitors_.push_back(std::move(window));
    }
    fullScreenWindow_ = view.window;
    if (!monitors_.empty()) {
        std::vector<SDL_Window*> windows;
        std::vector<PixelRect> places;
        for (const auto& m : monitors_) {
            windows.push_back(m->get());
            places.push_back(m->real());
        }
        hold_ = std::make_unique<sdl::ScreenHold>(std::move(windows), std::move(places));
        hold_->keep(now());
    }
    applyCursor();
}

void SdlBackend::closeFullScreen() {
    if (!fullScreenWindow_) return;
    hold_.reset();  // the grabs go before the windows
    monitors_.clear();
    compositor_.reset();
    fullScreenWindow_ = 0;
    applyCursor();
}

void SdlBackend::presentDesktop(std::span<const TopLevelView> views) {
    // Windows no longer shown go first. The X server leaves their picture on
    // the windows they covered (a dropped list, a menu) until those draw
    // again, so each of them shows all of its own in this same picture.
    std::vector<PixelRect> uncovered;
    std::erase_if(desktop_, [&](const Desktop& d) {
        const bool shown =
            std::any_of(views.begin(), views.end(), [&](const TopLevelView& v) { return v.window == d.window; });
        if (!shown) uncovered.push_back(d.sdl->real());
        return !shown;
    });
    std::vector<Desktop> now;
    now.reserve(views.size());
    bool reordered = !uncovered.empty() || views.size() != desktop_.size();
    for (std::size_t i = 0; i < views.size(); ++i) {
        const TopLevelView& view = views[i];
        const auto old =
            std::find_if(desktop_.begin(), desktop_.end(), [&](const Desktop& d) { return d.window == view.window; });
        Desktop d{view.window, nullptr};
        if (old != desktop_.end()) {
            d.sdl = std::move(old->sdl);
            d.sdl->place(realRectOf(view.screen));
            for (const PixelRect& gone : uncovered)
                if (!gone.intersect(d.sdl->real()).empty()) d.sdl->invalidate();
            d.sdl->setTitle(view.titleUtf8);
            reordered = reordered || std::size_t(old - desktop_.begin()) != i;
        } else {
            d.sdl = std::make_unique<sdl::SdlWindow>(view.titleUtf8, realRectOf(view.screen), SDL_WINDOW_BORDERLESS);
            reordered = true;
            if (!d.sdl->ok()) continue;
            // A tiling compositor would stretch a dialog over its output; one
            // of fixed size floats, as on any other desktop.
            if (sdl::OnWayland()) d.sdl->keepSize();
            for (const Desktop& o : now)
                if (o.window == view.owner) SDL_SetWindowModalFor(d.sdl->get(), o.sdl->get());
        }
        if (view.surface) {
            d.sdl->show(*view.surface, TakeDamage(*view.surface).rects(), 0, 0, layout_.scale);
        }
        now.push_back(std::move(d));
    }
    desktop_ = std::move(now);
    if (reordered) {
        for (const Desktop& d : desktop_) SDL_RaiseWindow(d.sdl->get());
        // The keyboard goes with the top window; else a window that goes (a
        // dropped list, a menu) takes it along and nothing has it.
        if (!desktop_.empty()) SDL_SetWindowInputFocus(desktop_.back().sdl->get());
    }
}

SDL_Window* SdlBackend::monitorWindow(std::size_t monitor) const {
    return monitor < monitors_.size() ? monitors_[monitor]->get() : nullptr;
}

SDL_Window* SdlBackend::desktopWindow(std::uint16_t window) const {
    for (const Desktop& d : desktop_)
        if (d.window == window) return d.sdl->get();
    return nullptr;
}

}  // namespace plat
