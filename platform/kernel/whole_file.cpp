/*
 * Reads a file into memory up to a byte limit, puts new contents in place through a temporary file
 * and a rename, and clears away such temporaries. The writer and the cleaner split the path and
 * build names from the same prefix, pattern length and suffix, so a change to the naming must
 * reach both. Failures are told through errno, which the cleaner leaves as it found it.
 */
#include "platform/kernel/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/kernel/unique_fd.h"

namespace plat::kernel {

namespace {

// write may take part of the text, so what it took is dropped from the front and the rest tried
// again. A result of 0 sets no errno, hence EIO for the caller to report.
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

struct Place {
    std::string dir, name;
};

// "a/b" gives {"a", "b"}, "/b" gives {"/", "b"} and a bare "b" gives {".", "b"}.
Place PlaceOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// mkostemps's names: the prefix, six letters or digits, the suffix. The
// suffix keeps a user's ".NAME.backup" from looking like one.
std::string TemporaryPrefix(const std::string& name) { return "." + name + "."; }
constexpr std::string_view kTemporaryPattern = "XXXXXX";
constexpr std::string_view kTemporarySuffix = ".tmp";

// For "a.ini" the prefix is ".a.ini.", and ".a.ini.Ab3dE9.tmp" matches with 7 + 6 + 4 = 17
// characters. The length is tested first so that the substr below stays in range.
bool IsTemporaryOf(std::string_view entry, const std::string& prefix) {
    if (entry.size() != prefix.size() + kTemporaryPattern.size() + kTemporarySuffix.size() ||
        !entry.starts_with(prefix) || !entry.ends_with(kTemporarySuffix))
        return false;
    const std::string_view random = entry.substr(prefix.size(), kTemporaryPattern.size());
    return std::all_of(random.begin(), random.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

}  // namespace

WholeFile ReadWholeFile(const std::string& path, std::size_t limit, int openFlags) {
    WholeFile file;
    // O_NONBLOCK lets the open of a FIFO without a writer return, so the type check below gets to
    // refuse it.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | openFlags));
    if (!fd) {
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
    file.permissions = st.st_mode & 07777;
    // The spare byte leaves room for the read that returns 0 at the end, and tells a file of
    // exactly the limit from a longer one.
    file.text.resize(std::min<std::size_t>(std::size_t(st.st_size), limit) + 1);
    std::size_t used = 0;
    for (;;) {
        // A file can hold more than fstat reported. With a limit of 10 and a reported size of 0
        // the buffer grows 1, 2, 4, 8, 11; with 11 bytes used the loop ends, and the text is cut
        // to 10 and marked incomplete.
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
    const Place place = PlaceOf(path);
    std::string temp = place.dir + "/" + TemporaryPrefix(place.name);
    temp.append(kTemporaryPattern).append(kTemporarySuffix);
    // mkostemps writes the characters it chose into temp, which from here on names the real file.
    UniqueFd fd(mkostemps(temp.data(), int(kTemporarySuffix.size()), O_CLOEXEC));
    if (!fd) return false;
    // fchmod, since the umask may have taken bits from mkostemps's 0600.
    const bool written = WriteAll(fd.get(), text) && fchmod(fd.get(), 0600) == 0 && fsync(fd.get()) == 0 &&
                         fd.close() && rename(temp.c_str(), path.c_str()) == 0;
    if (!written) {
        // unlink may set errno itself, and the caller needs the cause of the failed step.
        const int cause = errno;
        unlink(temp.c_str());
        errno = cause;
        return false;
    }
    // The rename itself must reach the disk too.
    UniqueFd dir(::open(place.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) fsync(dir.get());
    return true;
}

void RemoveLeftoverTemporaries(const std::string& path) {
    const int cause = errno;
    const Place place = PlaceOf(path);
    const std::string prefix = TemporaryPrefix(place.name);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(place.dir.c_str()), closedir);
    if (dir) {
        const int dirFd = dirfd(dir.get());
        while (const dirent* entry = readdir(dir.get())) {
            struct stat st {};
            // Only our own files: another user's are not ours to remove.
            if (IsTemporaryOf(entry->d_name, prefix) && fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode) && st.st_uid == geteuid())
                unlinkat(dirFd, entry->d_name, 0);
        }
    }
    errno = cause;
}

}  // namespace plat::kernel
