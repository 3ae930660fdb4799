#include "platform/backend/sdl/screen_hold.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace plat::sdl {
namespace {

using Windows = std::vector<SDL_Window*>;
using Places = std::vector<PixelRect>;

constexpr std::uint32_t kRetryMs = 50;  // how long the server is left before it is asked again

struct XWindowOf {
    Display* display = nullptr;
    Window window = 0;
};

XWindowOf X(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}

// While alive, the server's errors for our own requests are let be (the
// focus asked for a window not viewable yet): they would end the program.
class QuietErrors {
public:
    explicit QuietErrors(Display* display) : display_(display) {
        XSync(display_, False);  // earlier errors still go where they went
        previous_ = XSetErrorHandler(Ignore);
    }
    ~QuietErrors() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    static int Ignore(Display*, XErrorEvent*) { return 0; }
    Display* display_;
    XErrorHandler previous_;
};

bool HasX11(const Windows& windows) { return X(windows.front()).display != nullptr; }

// SDL's windows do not ask to hear of being covered.
void WatchCovering(const Windows& windows) {
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    for (SDL_Window* w : windows) {
        const XWindowOf x = X(w);
        XWindowAttributes a;
        if (XGetWindowAttributes(x.display, x.window, &a))
            XSelectInput(x.display, x.window, a.your_event_mask | VisibilityChangeMask);
    }
}

void StopWatching() { SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE); }

bool SizedAs(const XConfigureEvent& c, const PixelRect& place) {
    return c.width == place.width() && c.height == place.height() && c.x == place.left && c.y == place.top;
}

// SDL lets the grabs go on every focus or crossing change of its windows,
// even those that taking them causes; a window covered, unmapped, moved or
// resized is another client at work. Each is a reason to take the screen again.
bool Disturbs(const SDL_Event& e, const Windows& windows, const Places& places) {
    if (e.type != SDL_SYSWMEVENT || e.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    const auto ours =
        std::find_if(windows.begin(), windows.end(), [&](SDL_Window* w) { return X(w).window == x.xany.window; });
    if (ours == windows.end()) return false;
    switch (x.type) {
        case ConfigureNotify: return !SizedAs(x.xconfigure, places[std::size_t(ours - windows.begin())]);
        case FocusIn:
        case FocusOut:
        case EnterNotify:
        case LeaveNotify:
        case MapNotify:
        case UnmapNotify: return true;
        case VisibilityNotify: return x.xvisibility.state != VisibilityUnobscured;
        default: return false;
    }
}

// Where the window is on the screen, whoever its parent is.
PixelRect PlaceOf(Display* display, Window window) {
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth)) return {};
    if (!XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child)) return {};
    return {x, y, x + int(width), y + int(height)};
}

// Every window where it belongs, mapped and on top, the focus and both
// grabs on the first. Asking again for what is already held changes
// nothing and sends no event.
bool Take(const Windows& windows, const Places& places) {
    const XWindowOf first = X(windows.front());
    const QuietErrors quiet(first.display);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const Window w = X(windows[i]).window;
        const PixelRect& place = places[i];
        if (PlaceOf(first.display, w) != place)
            XMoveResizeWindow(first.display, w, place.left, place.top, unsigned(place.width()),
                              unsigned(place.height()));
        XMapRaised(first.display, w);
    }
    XSetInputFocus(first.display, first.window, RevertToParent, CurrentTime);
    const int keyboard = XGrabKeyboard(first.display, first.window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    // Confined to the first window, as SDL's own grab is.
    const int pointer =
        XGrabPointer(first.display, first.window, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                     GrabModeAsync, GrabModeAsync, first.window, None, CurrentTime);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(first.display, &focus, &revert);
    return keyboard == GrabSuccess && pointer == GrabSuccess && focus == first.window;
}

void Release(const Windows& windows) {
    const XWindowOf first = X(windows.front());
    XUngrabPointer(first.display, CurrentTime);
    XUngrabKeyboard(first.display, CurrentTime);
}

// Off X11 (Wayland): SDL grabs once, and only for a window that has the focus.
void HoldThroughSdl(SDL_Window* first) {
    SDL_RaiseWindow(first);
    SDL_SetWindowInputFocus(first);
    SDL_SetWindowGrab(first, SDL_TRUE);
    SDL_SetWindowKeyboardGrab(first, SDL_TRUE);
}

}  // namespace

ScreenHold::ScreenHold(std::vector<SDL_Window*> windows, std::vector<PixelRect> places)
    : windows_(std::move(windows)), places_(std::move(places)) {
    if (windows_.empty() || places_.size() != windows_.size()) return;
    x11_ = HasX11(windows_);
    if (x11_)
        WatchCovering(windows_);
    else
        HoldThroughSdl(windows_.front());
}

ScreenHold::~ScreenHold() {
    if (!x11_) return;
    StopWatching();
    Release(windows_);
}

void ScreenHold::notice(const SDL_Event& e) {
    if (x11_ && Disturbs(e, windows_, places_)) lost_ = true;
}

std::optional<std::uint32_t> ScreenHold::keep(std::uint32_t now) {
    if (!x11_ || !lost_) return std::nullopt;
    if (now < retryAt_) return retryAt_;
    lost_ = !Take(windows_, places_);
    if (!lost_) return std::nullopt;
    retryAt_ = now + kRetryMs;
    return retryAt_;
}

}  // namespace plat::sdl
