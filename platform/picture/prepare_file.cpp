/*
 * Sorts one file by its first bytes and gives back a decoded photo, a bitmap file's raw bytes or a
 * refusal. The file is opened once and checked through its descriptor, then one reader serves both
 * the sniffing and the loading, so whatever loads the rest starts behind the sniffed bytes. The
 * result begins as refused and changes kind only after a whole read or decode has succeeded.
 */
#include "platform/picture/prepare_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/picture/jpeg_decode.h"
#include "platform/picture/png_decode.h"

namespace plat::picture {

namespace {

// Enough to tell every kind: PNG's signature is the longest.
constexpr std::size_t kSniffSize = kPngSignatureSize;

class OpenedFile {
public:
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, so the file type can be
    // checked afterwards.
    explicit OpenedFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~OpenedFile() {
        if (fd_ >= 0) close(fd_);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool ReadBitmapFile(PieceReader& reader, std::span<const std::uint8_t> head, const struct stat& st,
                    Prepared& prepared) {
    // A size below the head's, as when the file grew after fstat, would make the subtraction below
    // wrap around.
    if (std::uint64_t(st.st_size) > kLargestBitmapFile || std::size_t(st.st_size) < head.size()) return false;
    prepared.fileBytes.resize(std::size_t(st.st_size));
    std::copy(head.begin(), head.end(), prepared.fileBytes.begin());
    if (!reader.readAll(prepared.fileBytes.data() + head.size(), prepared.fileBytes.size() - head.size())) return false;
    std::uint8_t beyond;
    return reader.read(&beyond, 1) == 0 && !reader.failed();  // the file grew while it was read
}

}  // namespace

Prepared PrepareFile(const std::string& hostPath, Size box, const std::atomic<bool>& dropped) {
    Prepared prepared;
    const OpenedFile file(hostPath);
    struct stat st {};
    // Only regular files: a FIFO or a device could block or never end.
    if (file.fd() < 0 || fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return prepared;
    const int flags = fcntl(file.fd(), F_GETFL);
    if (flags < 0 || fcntl(file.fd(), F_SETFL, flags & ~O_NONBLOCK) != 0) return prepared;
    prepared.identity = IdentityOf(st);

    PieceReader reader(file.fd(), dropped);
    std::uint8_t head[kSniffSize];
    std::size_t got = 0;
    while (got < kSniffSize) {
        const std::size_t n = reader.read(head + got, kSniffSize - got);
        if (n == 0) break;
        got += n;
    }
    const std::span<const std::uint8_t> sniffed(head, got);
    if (got >= 2 && head[0] == 'B' && head[1] == 'M') {
        if (ReadBitmapFile(reader, sniffed, st, prepared))
            prepared.kind = Prepared::Kind::BitmapFile;
        else
            prepared.fileBytes = {};
    } else if (HasPngSignature(sniffed)) {
        // DecodePng is not handed the sniffed bytes, as DecodeJpeg is: they are just the
        // signature, already checked here.
        if (auto photo = DecodePng(reader, box))
            prepared = {Prepared::Kind::Photo, std::move(*photo), {}, prepared.identity};
    } else if (HasJpegSignature(sniffed)) {
        if (auto photo = DecodeJpeg(sniffed, reader, box))
            prepared = {Prepared::Kind::Photo, std::move(*photo), {}, prepared.identity};
    }
    // A drop discards even a finished result, its identity included.
    if (dropped.load()) return {};
    return prepared;
}

}  // namespace plat::picture
