/*
 * Makes writes of sorane.ini fail by changing the real file system, undoes the change, and gives
 * the text expected in the resulting message. The BrokenWrites constructor sets up one fault, Mend
 * removes it while the object lives, and the destructor calls Mend before it detaches the tmpfs. A
 * test has to look at notMade before it counts on the full disk. TreeOf takes snapshots to
 * compare, and RunningAs changes the effective user for the length of a scope.
 */
#include "tests/settings/write_faults.h"

#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr char blocker[] = "blocker";
constexpr char filler[] = "filler";

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Reads errno, so it has to come straight after the call that failed.
std::string Failed(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Once per process; mounts made afterwards are seen by nobody else and go
// with the process.
std::string EnterMountNamespace()
{
    // A failure is kept as well: later callers get the first text and no new attempt.
    static std::string failure = [] {
        if (unshare(CLONE_NEWNS) != 0)
            return Failed("unshare(CLONE_NEWNS)");
        // A new namespace begins with copies of the old mounts, which may still be shared with it.
        // Unless the whole tree is made private, the later tmpfs could show up outside this
        // process.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return Failed("making the mounts private");
        return std::string();
    }();
    return failure;
}

// Writes until the disk refuses a single byte more.
std::string FillUp(const std::filesystem::path& path)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return Failed("creating the filler");
    std::vector<char> block(4096, 'x');
    // Blocks of 4096 bytes fill the disk quickly; single bytes then use up what is too small for a
    // block.
    for (std::size_t size : {block.size(), std::size_t(1)}) {
        while (write(fd, block.data(), size) > 0) {
        }
    }
    // close may change errno, and Failed reads it, so the value from write is put back.
    int error = errno;
    close(fd);
    errno = error;
    return error == ENOSPC ? std::string() : Failed("filling the disk");
}

}  // namespace

BrokenWrites::BrokenWrites(const std::filesystem::path& windowsDirectory, WriteFault fault)
    : windowsDirectory_(windowsDirectory), fault_(fault)
{
    switch (fault) {
    case WriteFault::ProfileIsFolder:
        std::filesystem::create_directory(windowsDirectory_ / "sorane.ini");
        break;
    case WriteFault::ProfileIsPipe:
        mkfifo((windowsDirectory_ / "sorane.ini").c_str(), 0600);
        break;
    case WriteFault::FolderBelowFile:
        // The new path leads through a regular file, so the folder "windows" cannot be created
        // there, even by root. The real directory and its files stay untouched beside it.
        std::ofstream(windowsDirectory_ / blocker) << "not a folder";
        setenv("SORANE_WINDIR", (windowsDirectory_ / blocker / "windows").c_str(), 1);
        break;
    case WriteFault::DiskFull: {
        notMade_ = EnterMountNamespace();
        // Mounting without a namespace of its own would cover the directory for other processes
        // too.
        if (!notMade_.empty())
            return;
        struct Kept {
            std::filesystem::path path;
            std::string bytes;
            std::filesystem::perms perms;
        };
        // Read before the mount, which hides the directory's own files until it is detached.
        std::vector<Kept> kept;
        for (const auto& entry : std::filesystem::directory_iterator(windowsDirectory_))
            kept.push_back({entry.path(), ReadAll(entry.path()), entry.status().permissions()});
        if (mount("tmpfs", windowsDirectory_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0700") != 0) {
            notMade_ = Failed("mounting a tmpfs");
            return;
        }
        // Modes too: a profile that is not owner-only is rewritten even by a write that changes nothing.
        for (const auto& [path, bytes, perms] : kept) {
            std::ofstream(path, std::ios::binary) << bytes;
            std::filesystem::permissions(path, perms);
        }
        // The filler comes last, so that the kept files still find room.
        notMade_ = FillUp(windowsDirectory_ / filler);
        break;
    }
    }
}

BrokenWrites::~BrokenWrites()
{
    Mend();
    // Detaching brings the original directory back into view and drops what was written to the
    // tmpfs. MNT_DETACH works even while a file there is open.
    if (fault_ == WriteFault::DiskFull && notMade_.empty())
        umount2(windowsDirectory_.c_str(), MNT_DETACH);
}

void BrokenWrites::Mend()
{
    // A second call does nothing. Otherwise the destructor would delete a sorane.ini written after
    // an earlier Mend.
    if (mended_)
        return;
    mended_ = true;
    switch (fault_) {
    case WriteFault::ProfileIsFolder:
    case WriteFault::ProfileIsPipe:
        std::filesystem::remove(windowsDirectory_ / "sorane.ini");
        break;
    case WriteFault::FolderBelowFile:
        setenv("SORANE_WINDIR", windowsDirectory_.c_str(), 1);
        std::filesystem::remove(windowsDirectory_ / blocker);
        break;
    case WriteFault::DiskFull:
        // Frees the space but leaves the tmpfs mounted, so files written after this can be read
        // until the object goes.
        std::filesystem::remove(windowsDirectory_ / filler);
        break;
    }
}

// Names the folder as the program was given it: for FolderBelowFile the path ends in
// blocker/windows/sorane.ini.
std::string BrokenWrites::BoxText(const std::string& heading) const
{
    const std::filesystem::path folder =
        fault_ == WriteFault::FolderBelowFile ? windowsDirectory_ / blocker / "windows" : windowsDirectory_;
    const char* reason = fault_ == WriteFault::ProfileIsFolder   ? "同じ名前のフォルダーがあります。"
                         : fault_ == WriteFault::ProfileIsPipe   ? "書き込み中にエラーが起きました。"
                         : fault_ == WriteFault::FolderBelowFile ? "フォルダーがありません。"
                                                                 : "ディスクがいっぱいです。";
    return heading + "\n\n" + (folder / "sorane.ini").string() + "\n" + reason;
}

std::map<std::string, std::string> TreeOf(const std::filesystem::path& directory)
{
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        const std::string name = std::filesystem::relative(entry.path(), directory).string();
        // The kind is settled before anything is read, because opening a named pipe for reading
        // would wait for a writer. Folders get a trailing "/", so one replaced by an empty file
        // still shows.
        if (entry.is_directory())
            tree[name + "/"] = "";
        else if (!entry.is_regular_file())
            tree[name] = "(neither file nor folder)";
        else if (entry.file_size() > 4096)
            tree[name] = std::to_string(entry.file_size()) + " bytes";
        else
            tree[name] = ReadAll(entry.path());
    }
    return tree;
}

RunningAs::RunningAs(uid_t user, gid_t group)
{
    // The group goes first: once the effective user is no longer root, the group may not be
    // changed. -1 leaves an id as it is.
    switched_ = setresgid(gid_t(-1), group, gid_t(-1)) == 0 && setresuid(uid_t(-1), user, uid_t(-1)) == 0;
}

RunningAs::~RunningAs()
{
    // The reverse order: root's user id has to be back before the group can be set. Going on under
    // the wrong ids would distort later tests, hence the abort.
    if (setresuid(uid_t(-1), 0, uid_t(-1)) != 0 || setresgid(gid_t(-1), 0, gid_t(-1)) != 0)
        std::abort();
}
