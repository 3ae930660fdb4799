// Reading a small file whole, and replacing one so that a crash at any
// moment leaves either the old or the new contents.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace plat::kernel {

struct WholeFile {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    std::string text;        // at most the limit's bytes
    bool complete = false;   // the file was no longer than the limit
    mode_t permissions = 0;  // its permission bits, when read
};

// Only regular files are read (a FIFO or a device would block or never end):
// anything else is Unreadable with errno EISDIR for a folder, EIO for the
// rest. `openFlags` are added to the open's own, O_NOFOLLOW to refuse a
// symbolic link (ELOOP).
WholeFile ReadWholeFile(const std::string& path, std::size_t limit, int openFlags = 0);

// Writes the text to a hidden temporary file in the same directory, flushes
// it to the disk and renames it over `path`, then flushes the directory.
// The new file is readable and writable by its owner only; a symbolic link
// at `path` is replaced, never written through. false, with errno set and
// the old file untouched, when any step fails.
bool ReplaceWholeFile(const std::string& path, std::string_view text);

// Removes the temporary files that writers killed before their rename left
// beside `path`. Only while holding what keeps other writers of `path` out.
void RemoveLeftoverTemporaries(const std::string& path);

}  // namespace plat::kernel
