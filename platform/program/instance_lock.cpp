#include "platform/program/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/codepage.h"
#include "platform/kernel/paths.h"

namespace plat {
namespace {

// The module's name as a file name: UTF-8, with nothing that a path would
// take for a separator.
std::string FileNameOf(const char* moduleNameCp932) {
    std::string name = kernel::Cp932ToUtf8(moduleNameCp932 ? moduleNameCp932 : "").value_or("");
    for (char& c : name)
        if (c == '/') c = '_';
    // A null name, or one that fails to convert, arrives here empty and uses "module.lock".
    if (name.empty() || name == "." || name == "..") name = "module";
    return name + ".lock";
}

// A folder where nobody else can plant or swap the lock: ours, and writable
// by us alone.
bool OwnPrivateFolder(const std::string& dir) {
    struct stat st {};
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

std::string InstanceLock::PathFor(const char* moduleNameCp932) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const bool useRuntime = runtime && *runtime && OwnPrivateFolder(runtime);
    const std::string dir = useRuntime ? std::string(runtime) : WindowsDirectory();
    return dir + "/" + FileNameOf(moduleNameCp932);
}

InstanceLock::InstanceLock(const char* moduleNameCp932) {
    const std::string path = PathFor(moduleNameCp932);
    // O_NOFOLLOW: a planted link, dangling or not, is refused and nothing is
    // made through it.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        std::fprintf(stderr, "sorane: no instance lock %s: %s\n", path.c_str(), std::strerror(errno));
        return;
    }
    struct stat st {};
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        std::fprintf(stderr, "sorane: no instance lock %s: not a file of this user's own\n", path.c_str());
        ::close(fd_);
        fd_ = -1;
        return;
    }
    int rc;
    do {
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    anotherRuns_ = rc != 0 && errno == EWOULDBLOCK;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace plat
