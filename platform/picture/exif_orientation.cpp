/*
 * Finds in a photo's EXIF data how it is to be turned, and builds the turned copy. The search
 * walks the first TIFF directory through a reader that knows the byte order, and falls back to
 * Upright at whatever it cannot follow. The copy is filled by working out, for each seen pixel,
 * where it was stored.
 */
#include "platform/picture/exif_orientation.h"

#include <cstring>

namespace plat::picture {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

// A TIFF block in either byte order, every read checked against its end.
class TiffReader {
public:
    TiffReader(std::span<const std::uint8_t> bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    // Subtracting rather than adding keeps a huge offset from wrapping round: with 20 bytes, at 14
    // and count 12 compare 12 with 6 and fail.
    bool has(std::size_t at, std::size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
    // Makes no check itself: has must have covered both bytes first or, for the header, the length
    // test in ExifOrientation.
    std::uint16_t u16(std::size_t at) const {
        const std::uint8_t* p = bytes_.data() + at;
        return std::uint16_t(bigEndian_ ? p[0] << 8 | p[1] : p[1] << 8 | p[0]);
    }
    std::uint32_t u32(std::size_t at) const {
        const std::uint32_t high = u16(at + (bigEndian_ ? 0 : 2)), low = u16(at + (bigEndian_ ? 2 : 0));
        return high << 16 | low;
    }

private:
    std::span<const std::uint8_t> bytes_;
    bool bigEndian_;
};

}  // namespace

Orientation ExifOrientation(std::span<const std::uint8_t> app1) {
    static constexpr std::uint8_t exifName[] = {'E', 'x', 'i', 'f', 0, 0};
    // The 8 bytes after the name are the TIFF header, which the fixed reads at 0 to 7 below rely
    // on.
    if (app1.size() < sizeof exifName + 8 || std::memcmp(app1.data(), exifName, sizeof exifName) != 0)
        return Orientation::Upright;
    const std::span<const std::uint8_t> tiff = app1.subspan(sizeof exifName);
    const bool bigEndian = tiff[0] == 'M' && tiff[1] == 'M';
    if (!bigEndian && !(tiff[0] == 'I' && tiff[1] == 'I')) return Orientation::Upright;
    const TiffReader reader(tiff, bigEndian);
    if (reader.u16(2) != 42) return Orientation::Upright;
    const std::size_t ifd = reader.u32(4);
    if (!reader.has(ifd, 2)) return Orientation::Upright;
    const std::size_t entries = reader.u16(ifd);
    for (std::size_t i = 0; i < entries; ++i) {
        // A 2-byte count, then 12 bytes an entry: with ifd at 8, entry 1 starts at 22.
        const std::size_t entry = ifd + 2 + i * 12;
        if (!reader.has(entry, 12)) break;
        if (reader.u16(entry) != kOrientationTag) continue;
        // A single short sits in the first two of the four value bytes, in either byte order.
        const std::uint16_t value = reader.u16(entry + 8);
        if (reader.u16(entry + 2) != kShortType || reader.u32(entry + 4) != 1 || value < 1 || value > 8) break;
        return Orientation(value);
    }
    return Orientation::Upright;
}

// Relies on the enumerators' order: the four that swap sides, 5 to 8, come last.
bool SwapsSides(Orientation orientation) { return orientation >= Orientation::Transposed; }

PixelImage Orient(const PixelImage& stored, Orientation orientation) {
    const int w = stored.width, h = stored.height;
    const bool swaps = SwapsSides(orientation);
    PixelImage seen = PixelImage::Blank(swaps ? h : w, swaps ? w : h);
    // Where each seen pixel (x, y) was stored.
    auto source = [&](int x, int y) -> std::uint32_t {
        // A stored 3 x 2 picture TurnedRight is seen as 2 x 3: seen (0, 0) is row(1)[0], the
        // bottom left, and (1, 0) is row(0)[0], the top left.
        switch (orientation) {
            case Orientation::Mirrored: return stored.row(y)[w - 1 - x];
            case Orientation::UpsideDown: return stored.row(h - 1 - y)[w - 1 - x];
            case Orientation::MirroredUpsideDown: return stored.row(h - 1 - y)[x];
            case Orientation::Transposed: return stored.row(x)[y];
            case Orientation::TurnedRight: return stored.row(h - 1 - x)[y];
            case Orientation::Transversed: return stored.row(h - 1 - x)[w - 1 - y];
            case Orientation::TurnedLeft: return stored.row(x)[w - 1 - y];
            default: return stored.row(y)[x];
        }
    };
    for (int y = 0; y < seen.height; ++y) {
        std::uint32_t* out = seen.row(y);
        for (int x = 0; x < seen.width; ++x) out[x] = source(x, y);
    }
    return seen;
}

}  // namespace plat::picture
