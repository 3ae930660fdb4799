// Reading SDL's events from X at the cost of one pass when something came.
// SDL reads the X connection on every SDL_PollEvent and several times in each
// wait, so a saver's tick, which looks for input twice and waits once, cost
// two dozen failed reads and several polls. Here SDL pumps only when Xlib
// holds an event or the connection has bytes to read, looks outside a wait
// reach the connection at most once a millisecond, and a wait is one poll.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace plat::sdl {

class EventPump {
public:
    // For the X connection that SDL shows `window` on; null when SDL does not
    // drive X11 there (SDL's own wait serves then).
    static std::unique_ptr<EventPump> For(SDL_Window* window);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Lets SDL read what has arrived, if anything did.
    void look();

    // Sends what Xlib holds, waits until something arrives or `timeoutMs`
    // pass (negative: no end), and lets SDL read what came.
    void wait(int timeoutMs);

private:
    struct X;
    explicit EventPump(std::unique_ptr<X> x);
    bool held() const;  // Xlib holds an event already read (during a round trip)
    void pump();

    std::unique_ptr<X> x_;
    std::uint32_t lastRead_ = 0;  // SDL's clock when the connection was last read or found empty
    std::uint32_t lastPump_ = 0;
    unsigned long flushedBefore_ = 0;  // the number of the request after those last flushed
};

}  // namespace plat::sdl
