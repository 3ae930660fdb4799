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
    std::string text;       // at most the limit's bytes
    bool complete = false;  // the file was no longer than the limit
};

// Only regular files are read (a FIFO or a device would block or never end).
// Unreadable leaves the reason in errno: EISDIR for a folder, EIO for what
// is no regular file.
WholeFile ReadWholeFile(const std::string& path, std::size_t limit);

// Writes the text to a hidden temporary file in the same directory, flushes
// it to the disk and renames it over `path`, then flushes the directory.
// An existing file keeps its permissions (a symbolic link stays one and its
// target is replaced); a new file is readable and writable by its owner only.
// false, with the old file untouched and the failed step's errno, when any
// step fails.
bool ReplaceWholeFile(const std::string& path, std::string_view text);

}  // namespace plat::kernel
