// SIGTERM, SIGINT and SIGHUP as a request to end: how a screen-saver daemon
// stops its hack. While alive, each of them only makes fd() readable, so the
// waiting loop wakes at once and the program ends as it would on its own.
#pragma once

#include <csignal>

namespace plat::sdl {

class EndSignals {
public:
    EndSignals();
    ~EndSignals();  // the handlers there were come back; after a signal, they are ignored
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Readable once a signal came; -1 when no pipe could be made.
    int fd() const { return pipe_[0]; }
    // A signal came since the start.
    bool raised() const;

private:
    int pipe_[2] = {-1, -1};
    struct sigaction previous_[3] = {};
};

}  // namespace plat::sdl
