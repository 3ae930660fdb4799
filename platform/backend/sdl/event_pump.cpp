#include "platform/backend/sdl/event_pump.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>

namespace plat::sdl {
namespace {

// A look right after a wait or another look finds nothing new: a tick's
// looks for input before and after it cost no system call.
constexpr std::uint32_t kLookEveryMs = 1;
// SDL turns SIGINT and SIGTERM into its quit event only as it pumps, and a
// signal that came between a pump and the poll does not end the poll: a wait
// pumps at least this often.
constexpr std::uint32_t kPumpAtLeastEveryMs = 1000;

// Something to read, the connection gone, or a signal.
bool Stirred(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, timeoutMs) != 0;
}

}  // namespace

struct EventPump::X {
    Display* display;
    int fd;
};

std::unique_ptr<EventPump> EventPump::For(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = info.info.x11.display;
    return std::unique_ptr<EventPump>(new EventPump(std::make_unique<X>(X{display, ConnectionNumber(display)})));
}

EventPump::EventPump(std::unique_ptr<X> x) : x_(std::move(x)), lastRead_(SDL_GetTicks()), lastPump_(lastRead_) {}

EventPump::~EventPump() = default;

bool EventPump::held() const { return XEventsQueued(x_->display, QueuedAlready) > 0; }

void EventPump::pump() {
    SDL_PumpEvents();
    lastRead_ = lastPump_ = SDL_GetTicks();
}

void EventPump::look() {
    if (held()) return pump();
    const std::uint32_t now = SDL_GetTicks();
    if (now - lastRead_ < kLookEveryMs) return;
    lastRead_ = now;
    if (Stirred(x_->fd, 0)) pump();
}

void EventPump::wait(int timeoutMs) {
    if (held()) return pump();
    // No request since the last flush: nothing to send, and nothing written
    // since, so nothing xcb read as it wrote waits outside Xlib's queue. A
    // flush would still try to read (failed reads, every held frame).
    if (const unsigned long next = XNextRequest(x_->display); next != flushedBefore_) {
        XFlush(x_->display);
        flushedBefore_ = next;
    }
    const std::uint32_t sincePump = SDL_GetTicks() - lastPump_;
    const int untilPump = sincePump >= kPumpAtLeastEveryMs ? 0 : int(kPumpAtLeastEveryMs - sincePump);
    const bool stirred = Stirred(x_->fd, timeoutMs < 0 ? untilPump : std::min(timeoutMs, untilPump));
    const std::uint32_t now = SDL_GetTicks();
    if (stirred || now - lastPump_ >= kPumpAtLeastEveryMs)
        pump();
    else
        lastRead_ = now;
}

}  // namespace plat::sdl
