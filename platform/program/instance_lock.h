// One lock per module for the life of the process: the platform's "previous
// instance". The lock is an flock() on a file named after the module, so the
// kernel drops it when the process ends, crash or not.
#pragma once

#include <string>

namespace plat {

class InstanceLock {
public:
    // Tries the lock of the module (its CP932 name). When the lock file
    // cannot be made, or is a link or not the user's own regular file, no
    // other copy is assumed, and standard error says so.
    explicit InstanceLock(const char* moduleNameCp932);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Another process holds the lock: a copy of the module is running.
    bool anotherRuns() const { return anotherRuns_; }

    // The lock file: in $XDG_RUNTIME_DIR when it is set and a folder of the
    // user's own that no one else may write, else in the Windows directory.
    static std::string PathFor(const char* moduleNameCp932);

private:
    int fd_ = -1;
    bool anotherRuns_ = false;
};

}  // namespace plat
