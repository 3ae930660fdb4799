// Files opened for reading, one POSIX descriptor per handle.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/file_image.h"
#include "platform/kernel/file_reads.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/name_alias.h"
#include "platform/kernel/paths.h"

namespace {

// A file read either through its descriptor or, when its bytes were read
// ahead, from them (the descriptor only keeps it open).
struct OpenedFile {
    explicit OpenedFile(int descriptor) : fd(descriptor) {}
    ~OpenedFile() { close(fd); }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    int fd;
    std::vector<std::uint8_t> image;
    bool fromImage = false;
    std::size_t position = 0;
};

struct FileImage {
    std::string hostPath;
    plat::FileIdentity identity;
    std::vector<std::uint8_t> bytes;
};

std::optional<FileImage>& OfferedImage() {
    static std::optional<FileImage> image;
    return image;
}

plat::HandleTable<OpenedFile>& Files() {
    static plat::HandleTable<OpenedFile> table(plat::ObjectKind::File);
    return table;
}

// The range is tested before the cast, which keeps just the low 16 bits: HFILE_ERROR (-1) would
// otherwise become 65535, a value the table can hand out.
OpenedFile* Find(HFILE file) { return file > 0 && file <= 0xFFFF ? Files().get(std::uint16_t(file)) : nullptr; }

// DOS error codes for OFSTRUCT.nErrCode
constexpr UINT kFileNotFound = 2, kPathNotFound = 3, kTooManyOpenFiles = 4, kAccessDenied = 5, kInvalidAccess = 12;
// The sharing modes (0x10 to 0x40) do not matter to a reader on the host.
constexpr UINT kShareModes = 0x0070;

// An errno without a case of its own, such as EACCES or EISDIR, is reported as access denied.
UINT DosError(int error) {
    switch (error) {
        case ENOENT: return kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG: return kPathNotFound;
        case EMFILE:
        case ENFILE: return kTooManyOpenFiles;
        default: return kAccessDenied;
    }
}

// The path the file was opened as, in CP932 and cut to the field.
void SetPathName(OFSTRUCT& info, const std::string& hostPath, LPCSTR given) {
    const auto cp932 = plat::kernel::Utf8ToCp932(hostPath);
    const std::string name = cp932 ? *cp932 : std::string(given);
    // At most 127 of the field's 128 bytes are copied, which leaves room for the terminating zero.
    const std::size_t n = std::min(name.size(), sizeof info.szPathName - 1);
    std::memcpy(info.szPathName, name.data(), n);
    info.szPathName[n] = '\0';
}

// Opens the file for reading; a name the directory search gave as an alias
// opens the host file it stands for.
// The host file for a host path: itself, or the file an alias stands for.
std::string Unaliased(const std::string& hostPath) {
    struct stat st {};
    if (lstat(hostPath.c_str(), &st) == 0 || errno != ENOENT) return hostPath;
    const std::size_t slash = hostPath.rfind('/');
    const std::string directory = slash == std::string::npos ? "./" : hostPath.substr(0, slash + 1);
    const auto hostName = plat::AliasedHostName(directory, std::string_view(hostPath).substr(slash + 1));
    return hostName ? directory + *hostName : hostPath;
}

int OpenForReading(const std::string& hostPath) {
    constexpr int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;  // a FIFO given as a picture cannot hang the open
    return open(Unaliased(hostPath).c_str(), flags);
}

// The bytes offered for this file, when they are of it as it is now.
void TakeImage(std::optional<FileImage> offered, OpenedFile& opened, const std::string& hostPath,
               const struct stat& st) {
    if (!offered || Unaliased(offered->hostPath) != Unaliased(hostPath) || offered->identity != plat::IdentityOf(st))
        return;
    opened.image = std::move(offered->bytes);
    opened.fromImage = true;
}

struct ReadRecord {
    bool on = false;
    std::vector<UINT> counts;
};

ReadRecord& Reads() {
    static ReadRecord record;
    return record;
}

std::function<void()>& NextOpensChange() {
    static std::function<void()> change;
    return change;
}

}  // namespace

namespace plat {

FileIdentity IdentityOf(const struct stat& st) {
    constexpr std::int64_t kBillion = 1000000000;
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * kBillion + st.st_mtim.tv_nsec,
            st.st_ctim.tv_sec * kBillion + st.st_ctim.tv_nsec};
}

void OfferFileImage(std::string hostPath, FileIdentity identity, std::vector<std::uint8_t> bytes) {
    OfferedImage() = FileImage{std::move(hostPath), identity, std::move(bytes)};
}

std::string HostFileForReading(const char* path) {
    const std::string hostPath = HostPath(path);
    return hostPath.empty() ? hostPath : Unaliased(hostPath);
}

void RecordFileReads(bool on) { Reads() = ReadRecord{on, {}}; }

void BeforeNextOpen(std::function<void()> change) { NextOpensChange() = std::move(change); }

const std::vector<UINT>& RecordedFileReads() { return Reads().counts; }

}  // namespace plat

HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT style) {
    OFSTRUCT local{};
    OFSTRUCT& out = info ? *info : local;
    out = OFSTRUCT{};
    out.cBytes = BYTE(sizeof(OFSTRUCT));
    out.fFixedDisk = 1;
    const auto fail = [&out](UINT code) {
        out.nErrCode = code;
        return HFILE_ERROR;
    };
    if (!path || (style & ~kShareModes & ~OF_PARSE) != OF_READ) return fail(kInvalidAccess);
    const std::string hostPath = plat::HostPath(path);
    if (hostPath.empty()) return fail(kPathNotFound);
    SetPathName(out, hostPath, path);
    if (style & OF_PARSE) return 0;

    if (auto change = std::exchange(NextOpensChange(), nullptr)) change();
    // Offered for this open only, whatever comes of it.
    std::optional<FileImage> offered = std::exchange(OfferedImage(), std::nullopt);
    const int fd = OpenForReading(hostPath);
    if (fd < 0) return fail(DosError(errno));
    auto opened = std::make_unique<OpenedFile>(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail(kAccessDenied);
    TakeImage(std::move(offered), *opened, hostPath, st);
    const std::uint16_t handle = Files().add(std::move(opened));
    return handle ? HFILE(handle) : fail(kTooManyOpenFiles);
}

UINT _lread(HFILE file, void* buffer, UINT count) {
    OpenedFile* f = Find(file);
    if (!f || (!buffer && count)) return UINT(HFILE_ERROR);
    if (Reads().on) Reads().counts.push_back(count);
    if (f->fromImage) {
        const std::size_t n = std::min<std::size_t>(count, f->image.size() - std::min(f->position, f->image.size()));
        if (n) std::memcpy(buffer, f->image.data() + f->position, n);
        f->position += n;
        return UINT(n);
    }
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = read(f->fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return done ? UINT(done) : UINT(HFILE_ERROR);
        if (n == 0) break;
        done += std::size_t(n);
    }
    return UINT(done);
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    OpenedFile* f = Find(file);
    static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (!f || origin < 0 || origin > 2) return HFILE_ERROR;
    if (f->fromImage) {
        const std::int64_t base[] = {0, std::int64_t(f->position), std::int64_t(f->image.size())};
        const std::int64_t pos = base[origin] + offset;
        if (pos < 0 || pos > 0x7FFFFFFF) return HFILE_ERROR;
        f->position = std::size_t(pos);
        return LONG(pos);
    }
    const off_t pos = lseek(f->fd, offset, whence[origin]);
    return pos < 0 || pos > 0x7FFFFFFF ? HFILE_ERROR : LONG(pos);
}

HFILE _lclose(HFILE file) {
    if (!Find(file)) return HFILE_ERROR;
    // The table hands back the owning pointer, and dropping it here closes the descriptor.
    Files().remove(std::uint16_t(file));
    return 0;
}
