// The header of a device-independent bitmap, checked and made ready for the
// pixel transfer. Internal to the graphics area.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace plat::gdi {

struct DibFormat {
    int width = 0;
    int height = 0;  // scan lines, positive
    bool topDown = false;
    int bitCount = 0;
    DWORD compression = 0;
    DWORD sizeImage = 0;
    std::array<DWORD, 3> masks{};  // red, green, blue of 16 and 32 bits per pixel
    // Index lookups as 0x00RRGGBB; entries the table does not give stay black.
    std::array<std::uint32_t, 256> colours{};
    std::size_t infoBytes = 0;           // bytes of the info record read: header, masks, table
    std::uint64_t packedBitsOffset = 0;  // where the bits follow the whole table in a packed image

    std::size_t stride() const { return (std::size_t(width) * std::size_t(bitCount) + 31) / 32 * 4; }
    bool runLength() const;
    // Bytes of pixel data that a transfer of `lines` scan lines reads at most.
    std::uint64_t bitsBytes(int lines) const;
};

// Reads the info record (a 40-byte header or a longer one, or the 12-byte
// core header), of which no more than `available` bytes are read. Nothing
// for what the layer does not transfer.
std::optional<DibFormat> ReadDibFormat(const unsigned char* info, std::size_t available);

// Writes scan lines start .. start + lines - 1 of the image whose bits are
// given (those lines, or the whole run-length stream) into `to`, the DIB's
// top-left on the surface's; returns the number of lines transferred.
int TransferDib(Surface& to, const DibFormat& format, int start, int lines, const unsigned char* bits);

// The largest side a DIB may have: that of the largest bitmap.
inline constexpr int kMaxDibSide = 16384;

}  // namespace plat::gdi
