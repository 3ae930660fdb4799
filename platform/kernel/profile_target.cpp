/*
 * Decides which file a profile path really means by looking at the path itself first and following
 * a link only after its owner is checked. Failures come back as nullopt with errno set.
 */
#include "platform/kernel/profile_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace plat::kernel {

namespace {

std::optional<std::string> Refused(int error) {
    errno = error;
    return std::nullopt;
}

std::optional<std::string> RegularFile(const std::string& path, const struct stat& st) {
    if (S_ISREG(st.st_mode)) return path;
    return Refused(S_ISDIR(st.st_mode) ? EISDIR : EIO);
}

}  // namespace

std::optional<std::string> ProfileTarget(const std::string& path) {
    struct stat st {};
    // lstat describes the link, not its target, so the owner test below concerns whoever made the
    // link.
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::optional(path) : std::nullopt;  // missing
    if (!S_ISLNK(st.st_mode)) return RegularFile(path, st);

    if (st.st_uid != geteuid()) return Refused(ELOOP);
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), std::free);
    if (!resolved) return std::nullopt;
    if (lstat(resolved.get(), &st) != 0) return std::nullopt;
    // Only regular files are tested for ownership here, so a directory still reports EISDIR.
    if (S_ISREG(st.st_mode) && st.st_uid != geteuid()) return Refused(ELOOP);
    return RegularFile(resolved.get(), st);
}

}  // namespace plat::kernel
