// Faults of the file system under which a write of sorane.ini fails, made for
// real and binding root as well, who passes every permission check (the tests
// run as root in CI): sorane.ini a folder or a named pipe (for a reason the
// program has no words of its own for), the Windows directory below a
// regular file, and a full disk, a tmpfs of 1 MB mounted over the Windows
// directory in a mount namespace of the test process's own.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>

enum class WriteFault {
    ProfileIsFolder,
    ProfileIsPipe,
    FolderBelowFile,
    DiskFull,
};

class BrokenWrites {
public:
    // The fault in `windowsDirectory` (the one SORANE_WINDIR names); what is
    // stored there already stays, as far as the fault lets it.
    BrokenWrites(const std::filesystem::path& windowsDirectory, WriteFault fault);
    ~BrokenWrites();
    BrokenWrites(const BrokenWrites&) = delete;
    BrokenWrites& operator=(const BrokenWrites&) = delete;

    // "" when the fault is in place, else why it could not be made: only
    // the full disk can fail, where mounting is not allowed.
    const std::string& notMade() const { return notMade_; }
    // The fault removed; the files written meanwhile stay where they are.
    void Mend();

    // What the stop box says below its heading: the host path the program
    // writes and the reason, in CP932.
    std::string BoxText(const std::string& heading) const;

private:
    std::filesystem::path windowsDirectory_;
    WriteFault fault_;
    std::string notMade_;
    bool mended_ = false;
};

// Every entry under `directory`, with the bytes of each small regular
// file and the size of each large one: the same before and after shows that
// nothing was written, not even a temporary file.
std::map<std::string, std::string> TreeOf(const std::filesystem::path& directory);

// The process as another user until this goes: the effective ids only, so
// root's own come back (the saved ids stay root's).
class RunningAs {
public:
    RunningAs(uid_t user, gid_t group);
    ~RunningAs();
    RunningAs(const RunningAs&) = delete;
    RunningAs& operator=(const RunningAs&) = delete;
    bool switched() const { return switched_; }

private:
    bool switched_ = false;
};
