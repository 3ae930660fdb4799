#include "platform/kernel/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace plat::kernel {

namespace {

// How long a writer waits for another one before it gives up.
constexpr long long kPatienceMs = 3000;

std::string LockPathOf(const std::string& path) {
    const std::size_t name = path.rfind('/') + 1;  // 0 for a bare name
    return path.substr(0, name) + "." + path.substr(name) + ".lock";
}

long long NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

}  // namespace

UniqueFd LockProfile(const std::string& path) {
    UniqueFd fd(::open(LockPathOf(path).c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (!fd) return fd;
    struct stat st {};
    if (fstat(fd.get(), &st) != 0) return UniqueFd();
    if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        errno = EACCES;
        return UniqueFd();
    }
    // flock cannot wait for a limited time, so the wait is a poll.
    const long long deadline = NowMs() + kPatienceMs;
    while (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return UniqueFd();
        if (NowMs() >= deadline) {
            errno = EWOULDBLOCK;
            return UniqueFd();
        }
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
    return fd;
}

}  // namespace plat::kernel
