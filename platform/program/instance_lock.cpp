#include "platform/program/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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
    if (name.empty() || name == "." || name == "..") name = "module";
    return name + ".lock";
}

}  // namespace

std::string InstanceLock::PathFor(const char* moduleNameCp932) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string dir = runtime && *runtime ? std::string(runtime) : WindowsDirectory();
    return dir + "/" + FileNameOf(moduleNameCp932);
}

InstanceLock::InstanceLock(const char* moduleNameCp932) {
    fd_ = ::open(PathFor(moduleNameCp932).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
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
