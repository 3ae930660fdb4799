// A file's bytes read ahead (by the picture area's worker, off the program's
// thread) for the next OpenFile of that file, so that a reader in pieces
// (_lread) works on memory instead of waiting for a slow disk. The open
// still opens the file, and takes the bytes only while it is the very file
// that was read: else it reads the file as it is then.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// What tells one state of a file from another.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    std::int64_t modified = 0;  // nanoseconds
    std::int64_t changed = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& status);

// The bytes for the next OpenFile, whatever it opens (which takes them or
// drops them); replaces any offered before.
void OfferFileImage(std::string hostPath, FileIdentity identity, std::vector<std::uint8_t> bytes);

// The host file that OpenFile opens for a path of the program, a name the
// directory search gave as an alias mapped back; empty when there is none.
std::string HostFileForReading(const char* path);

}  // namespace plat
