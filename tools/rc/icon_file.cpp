/*
 * Splits the bytes of an .ico file into its images, each with its directory entry, and gives
 * nothing at all as soon as the header or one entry fails a check.
 */
#include "tools/rc/icon_file.h"

namespace rc {

namespace {

// Little-endian; the caller must have checked that at + bytes stays within b.
std::uint32_t Le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= std::uint32_t(b[at + std::size_t(i)]) << (8 * i);
    return v;
}

constexpr std::size_t kHeader = 6, kFileEntry = 16;

}  // namespace

std::optional<std::vector<IconImage>> ParseIconFile(const std::vector<unsigned char>& file) {
    if (file.size() < kHeader || Le(file, 0, 2) != 0 || Le(file, 2, 2) != 1) return std::nullopt;
    const std::size_t count = Le(file, 4, 2);
    if (count == 0 || file.size() < kHeader + count * kFileEntry) return std::nullopt;
    std::vector<IconImage> images(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = kHeader + i * kFileEntry;
        const std::size_t size = Le(file, e + 8, 4), offset = Le(file, e + 12, 4);
        // Testing the offset first keeps the subtraction from wrapping: in a 100-byte file an
        // image at 90 with size 20 is refused, as 20 > 10.
        if (size == 0 || offset > file.size() || size > file.size() - offset) return std::nullopt;
        IconImage& image = images[i];
        image.entry = {file[e],
                       file[e + 1],
                       file[e + 2],
                       file[e + 3],
                       std::uint16_t(Le(file, e + 4, 2)),
                       std::uint16_t(Le(file, e + 6, 2)),
                       std::uint32_t(size),
                       0};
        image.data.assign(file.begin() + long(offset), file.begin() + long(offset + size));
    }
    return images;
}

}  // namespace rc
