#include "platform/backend/sdl/end_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>

namespace plat::sdl {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t writeEnd = -1;
// Asked on every turn of the waiting loop: a flag, not a system call. Any
// thread may take the signal.
std::atomic<bool> came{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void Raised(int) {
    const int saved = errno;
    came = true;
    const char byte = 1;
    if (writeEnd >= 0) (void)!write(writeEnd, &byte, 1);  // a full pipe has said it already
    errno = saved;
}

}  // namespace

EndSignals::EndSignals() {
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    writeEnd = pipe_[1];
    came = false;
    struct sigaction action {};
    action.sa_handler = Raised;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

EndSignals::~EndSignals() {
    if (pipe_[0] < 0) return;
    // Once asked to end, the program is on its way out: a daemon that repeats
    // the request (xsecurelock signals the saver and its process group) must
    // not kill it on the last stretch, so the signals are ignored from here.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    const bool ending = raised();
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], ending ? &ignore : &previous_[i], nullptr);
    writeEnd = -1;
    close(pipe_[0]);
    close(pipe_[1]);
}

bool EndSignals::raised() const { return pipe_[0] >= 0 && came; }

}  // namespace plat::sdl
