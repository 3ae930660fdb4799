/*
 * Turns the raw info record of a bitmap into a DibFormat, or into nothing when a check fails.
 * ReadDibFormat assembles each field from single bytes, so the record needs no alignment, and
 * compares every stretch with `available` before it reads it. The pixel transfer relies on what is
 * settled here: sides of 1 to 16384, one of six bit counts and a compression that suits it.
 */
#include "platform/gdi/dib_format.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"

namespace plat::gdi {

namespace {

// Far beyond the largest header in use (124 bytes); anything longer is taken
// for garbage rather than trusted as a length.
constexpr std::size_t kMaxHeaderSize = 1024;

WORD Word(const unsigned char* p) { return WORD(p[0] | (p[1] << 8)); }
DWORD Dword(const unsigned char* p) {
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

// Top-down run-length images are refused because the decoder places its lines from the bottom up,
// whatever topDown says.
bool CompressionFits(DWORD compression, int bitCount, bool topDown) {
    switch (compression) {
        case BI_RGB: return true;
        case BI_RLE8: return bitCount == 8 && !topDown;
        case BI_RLE4: return bitCount == 4 && !topDown;
        case BI_BITFIELDS: return bitCount == 16 || bitCount == 32;
        default: return false;  // JPEG, PNG and the rest
    }
}

}  // namespace

bool DibFormat::runLength() const { return compression == BI_RLE8 || compression == BI_RLE4; }

std::optional<DibFormat> ReadDibFormat(const unsigned char* info, std::size_t available) {
    if (!info || available < 4) return std::nullopt;
    DibFormat f;
    const std::size_t headerSize = Dword(info);
    // Held in 64 bits so that a height of -2147483648 can be negated below without overflow; the
    // side check then refuses it.
    std::int64_t width = 0, height = 0;
    std::uint64_t tableEntries = 0;
    std::size_t entrySize = 4, maskBytes = 0;

    if (headerSize == 12) {  // the core header: 16-bit sizes, 3-byte colours
        if (available < 12) return std::nullopt;
        width = Word(info + 4);
        height = Word(info + 6);
        f.bitCount = Word(info + 10);
        f.compression = BI_RGB;
        entrySize = 3;
        if (f.bitCount <= 8) tableEntries = std::uint64_t(1) << f.bitCount;
    } else {
        // Sixteen bytes is the least that covers the bit count, which sits at offset 14.
        if (headerSize < 16 || headerSize > kMaxHeaderSize || available < headerSize) return std::nullopt;
        unsigned char h[40] = {};  // a short header leaves the later fields 0
        std::memcpy(h, info, std::min<std::size_t>(headerSize, sizeof h));
        width = LONG(Dword(h + 4));
        height = LONG(Dword(h + 8));
        f.bitCount = Word(h + 14);
        f.compression = Dword(h + 16);
        f.sizeImage = Dword(h + 20);
        DWORD clrUsed = Dword(h + 32);
        tableEntries = clrUsed != 0 ? clrUsed : f.bitCount <= 8 ? std::uint64_t(1) << std::min(f.bitCount, 8) : 0;
    }
    f.topDown = height < 0;
    height = f.topDown ? -height : height;
    if (width <= 0 || width > kMaxDibSide || height == 0 || height > kMaxDibSide) return std::nullopt;
    f.width = int(width);
    f.height = int(height);
    switch (f.bitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32: break;
        default: return std::nullopt;
    }
    if (!CompressionFits(f.compression, f.bitCount, f.topDown)) return std::nullopt;
    // The stream's length is known from sizeImage alone, and both bitsBytes and the decoder take
    // it as their bound.
    if (f.runLength() && f.sizeImage == 0) return std::nullopt;

    if (f.compression == BI_BITFIELDS) {
        // Headers of 52 bytes and more hold the masks; shorter ones are followed by them.
        const unsigned char* at = info + 40;
        if (headerSize < 52) {
            maskBytes = 12;
            if (available < headerSize + maskBytes) return std::nullopt;
            at = info + headerSize;
        }
        f.masks = {Dword(at), Dword(at + 4), Dword(at + 8)};
    } else if (f.bitCount == 16) {
        f.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (f.bitCount == 32) {
        f.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }

    const std::size_t tableStart = headerSize + maskBytes;
    // The entries read and the entries declared can differ. With a 40-byte header, 8 bits and 300
    // colours declared, 256 are read and infoBytes is 40 + 1024 = 1064, while packedBitsOffset
    // below is 40 + 1200 = 1240.
    const std::size_t readEntries = f.bitCount <= 8 ? std::size_t(std::min<std::uint64_t>(tableEntries, 256)) : 0;
    f.infoBytes = tableStart + readEntries * entrySize;
    if (available < f.infoBytes) return std::nullopt;
    for (std::size_t i = 0; i < readEntries; ++i) {
        const unsigned char* e = info + tableStart + i * entrySize;
        f.colours[i] = (std::uint32_t(e[2]) << 16) | (std::uint32_t(e[1]) << 8) | e[0];
    }
    // Not compared with `available`: a caller that takes the bits from the same block must check
    // this offset itself.
    f.packedBitsOffset = tableStart + tableEntries * entrySize;
    return f;
}

}  // namespace plat::gdi
