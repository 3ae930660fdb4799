#include "bmp_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

std::uint32_t Dword(const std::vector<unsigned char>& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | (at + i < b.size() ? b[at + i] : 0);
    return v;
}
std::uint16_t Word(const std::vector<unsigned char>& b, std::size_t at) { return std::uint16_t(Dword(b, at) & 0xFFFF); }

// `length` bytes of the file from `at`, zero-filled past its end.
std::vector<unsigned char> Slice(const std::vector<unsigned char>& file, std::uint64_t at, std::uint64_t length) {
    std::vector<unsigned char> out(length, 0);
    if (at < file.size())
        std::copy_n(file.begin() + std::ptrdiff_t(at), std::min<std::uint64_t>(length, file.size() - at), out.begin());
    return out;
}

}  // namespace

std::optional<BmpFile> ReadBmpFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (file.size() < 18) return std::nullopt;

    const std::uint32_t headerSize = Dword(file, 14);
    const bool core = headerSize == 12;
    // A field the header is too short to hold counts as 0.
    auto field = [&](std::size_t at) { return !core && at + 4 <= headerSize ? Dword(file, 14 + at) : 0; };
    const std::uint32_t bitCount = core ? Word(file, 24) : headerSize >= 16 ? Word(file, 28) : 0;
    const std::uint32_t compression = field(16);
    const std::uint32_t sizeImage = field(20);
    const std::uint32_t colours = field(32);
    BmpFile bmp;
    bmp.width = core ? Word(file, 18) : long(std::int32_t(Dword(file, 18)));
    bmp.height = core ? Word(file, 20) : std::labs(long(std::int32_t(Dword(file, 22))));

    // What the transfer reads of the info record: the header, the masks that
    // follow a header too short to hold them, the colour table up to 256 entries.
    const bool plausible = core || (headerSize >= 16 && headerSize <= 1024);
    std::uint64_t infoSize = plausible ? headerSize : 4;
    if (plausible && compression == BI_BITFIELDS && !core && headerSize < 52) infoSize += 12;
    std::uint64_t table = 0;
    if (plausible && bitCount <= 8)
        table = std::min<std::uint64_t>(colours ? colours : std::uint64_t(1) << bitCount, 256) * (core ? 3 : 4);
    bmp.info = Slice(file, 14, infoSize + table);

    // The bits: those the header claims, from where the file header says;
    // a run-length stream is cut to the bytes the file holds.
    std::uint64_t offset = Dword(file, 10);
    std::uint64_t remaining = offset < file.size() ? file.size() - offset : 0;
    std::uint64_t stride = (std::uint64_t(std::max(bmp.width, 0L)) * bitCount + 31) / 32 * 4;
    std::uint64_t wanted = stride * std::uint64_t(bmp.height);
    if (compression == BI_RLE8 || compression == BI_RLE4) {
        wanted = std::min<std::uint64_t>(sizeImage, remaining);
        for (int i = 0; i < 4; ++i) bmp.info[20 + i] = (unsigned char)(wanted >> (8 * i));
    }
    if (wanted > (std::uint64_t(1) << 28)) wanted = remaining;  // absurd: the transfer must refuse it
    bmp.bits = Slice(file, offset, wanted);
    return bmp;
}

std::vector<unsigned char> DecodeWithImageMagick(const std::string& path) {
    std::string command = std::string(SORANE_IMAGEMAGICK) + " '" + path + "' -depth 8 rgb:- 2>/dev/null";
    std::vector<unsigned char> out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        unsigned char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.insert(out.end(), buffer, buffer + n);
        if (pclose(pipe) != 0) out.clear();
    }
    return out;
}
