#include "platform/kernel/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace plat::kernel {

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        text.remove_prefix(std::size_t(n));
    }
    return true;
}

// The file a write should replace: the target of a symbolic link.
std::string Target(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

WholeFile ReadWholeFile(const std::string& path, std::size_t limit) {
    WholeFile file;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        file.status = errno == ENOENT || errno == ENOTDIR ? WholeFile::Status::Missing : WholeFile::Status::Unreadable;
        return file;
    }
    struct stat st {};
    const bool stated = fstat(fd.get(), &st) == 0;
    if (!stated || !S_ISREG(st.st_mode)) {
        if (stated) errno = S_ISDIR(st.st_mode) ? EISDIR : EIO;  // a folder, a FIFO, a device
        file.status = WholeFile::Status::Unreadable;
        return file;
    }
    file.text.resize(std::min<std::size_t>(std::size_t(st.st_size), limit) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == file.text.size()) {
            if (used > limit) break;
            file.text.resize(std::min(used * 2, limit + 1));
        }
        const ssize_t n = ::read(fd.get(), file.text.data() + used, file.text.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            file.status = WholeFile::Status::Unreadable;
            file.text.clear();
            return file;
        }
        if (n == 0) break;
        used += std::size_t(n);
    }
    file.complete = used <= limit;
    file.text.resize(std::min(used, limit));
    file.status = WholeFile::Status::Read;
    return file;
}

bool ReplaceWholeFile(const std::string& path, std::string_view text) {
    const std::string target = Target(path);
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);

    std::string temp = dir + "/." + name + ".XXXXXX";
    Fd fd(mkostemp(temp.data(), O_CLOEXEC));  // 0600
    if (fd.get() < 0) return false;

    struct stat old {};
    const bool keepMode = stat(target.c_str(), &old) == 0;
    const bool written = WriteAll(fd.get(), text) && (!keepMode || fchmod(fd.get(), old.st_mode & 07777) == 0) &&
                         fsync(fd.get()) == 0 && fd.close() && rename(temp.c_str(), target.c_str()) == 0;
    if (!written) {
        const int error = errno;  // the failed step's, not the clean-up's
        unlink(temp.c_str());
        errno = error;
        return false;
    }
    // The rename itself must reach the disk too.
    Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() >= 0) fsync(dirFd.get());
    return true;
}

}  // namespace plat::kernel
