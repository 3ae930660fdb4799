/*
 * Reads icon data from raw bytes in two separate steps. The first picks from a group the image
 * nearest to 32 pixels wide and returns its id; the caller then has to get that image's bytes for
 * the second, which decodes them into 0x00RRGGBB pixels and an opaque flag for each, top row
 * first. Sizes in the data are compared with the bytes present before the tables and pixels are
 * read, and data that does not fit gives an empty result.
 */
#include "platform/user/icon_image.h"

#include <cstdlib>

namespace plat::user {

namespace {

// Reads a little-endian number of up to four bytes: 0x20 0x01 gives 0x0120. The caller must have
// made sure that the bytes lie within the span.
std::uint32_t Le(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= std::uint32_t(b[at + std::size_t(i)]) << (8 * i);
    return v;
}

constexpr std::size_t kGroupHeader = 6, kGroupEntry = 14, kInfoHeader = 40;
constexpr int kMaxSide = 256;

// Rows are padded to whole 4-byte units: 33 pixels of 1 bit need 33 bits and take 8 bytes.
std::size_t Stride(int width, int bits) { return (std::size_t(width) * std::size_t(bits) + 31) / 32 * 4; }

}  // namespace

std::optional<WORD> ChooseIconFromGroup(std::span<const std::uint8_t> group) {
    if (group.size() < kGroupHeader || Le(group, 0, 2) != 0 || Le(group, 2, 2) != 1) return std::nullopt;
    std::size_t count = Le(group, 4, 2);
    if (group.size() < kGroupHeader + count * kGroupEntry) return std::nullopt;
    std::optional<WORD> best;
    int bestDistance = 0, bestBits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t e = kGroupHeader + i * kGroupEntry;
        // The width is stored in one byte, where 0 stands for 256.
        int width = group[e] ? group[e] : kMaxSide;
        int bits = int(Le(group, e + 6, 2));
        int distance = std::abs(width - 32);
        // Of a 16-pixel image with 4 bits and a 48-pixel one with 8, both 16 away from 32, the
        // second wins by its depth. On a full tie the earlier entry stays.
        if (!best || distance < bestDistance || (distance == bestDistance && bits > bestBits)) {
            best = WORD(Le(group, e + 12, 2));
            bestDistance = distance;
            bestBits = bits;
        }
    }
    return best;
}

std::optional<IconImage> DecodeIconImage(std::span<const std::uint8_t> image) {
    if (image.size() < kInfoHeader) return std::nullopt;
    std::size_t headerSize = Le(image, 0, 4);
    int width = int(Le(image, 4, 4));
    int doubledHeight = int(Le(image, 8, 4));
    int bits = int(Le(image, 14, 2));
    std::uint32_t compression = Le(image, 16, 4);
    std::size_t coloursUsed = Le(image, 32, 4);
    // The stored height counts the colour rows and the mask rows together: a 32-pixel icon says
    // 64.
    int height = doubledHeight / 2;
    bool paletted = bits == 1 || bits == 4 || bits == 8;
    if (headerSize < kInfoHeader || headerSize > image.size() || compression != 0 || width <= 0 || width > kMaxSide ||
        height <= 0 || height > kMaxSide || (!paletted && bits != 24 && bits != 32))
        return std::nullopt;

    // A count of 0 means the full table, 16 colours for 4 bits. Without a palette the count is
    // ignored and the pixels follow the header directly.
    std::size_t colours = paletted ? (coloursUsed ? coloursUsed : std::size_t(1) << bits) : 0;
    if (colours > 256) return std::nullopt;
    std::size_t palette = headerSize, xorBits = palette + colours * 4;
    std::size_t xorStride = Stride(width, bits), andStride = Stride(width, 1);
    std::size_t andBits = xorBits + xorStride * std::size_t(height);
    bool hasMask = image.size() >= andBits + andStride * std::size_t(height);
    // Only an image with an alpha channel may do without its mask.
    if (image.size() < andBits || (!hasMask && bits != 32)) return std::nullopt;

    IconImage out;
    out.width = width;
    out.height = height;
    out.pixels.resize(std::size_t(width) * std::size_t(height));
    out.opaque.resize(out.pixels.size());
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        std::size_t row = xorBits + std::size_t(height - 1 - y) * xorStride;  // bottom-up
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel;
            std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            if (paletted) {
                std::size_t bit = std::size_t(x) * std::size_t(bits);
                std::uint8_t byte = image[row + bit / 8];
                // The leftmost pixel sits in the highest bits. With 4 bits, x = 3 starts at bit
                // 12, so the shift is 8 - 4 - 4 = 0 and the low half of the second byte is taken.
                std::size_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // An index past a shortened table gives black instead of reading pixel data as a
                // colour.
                pixel = index < colours ? Le(image, palette + index * 4, 3) : 0;
            } else {
                pixel = Le(image, row + std::size_t(x) * std::size_t(bits / 8), 3);
                if (bits == 32 && image[row + std::size_t(x) * 4 + 3]) anyAlpha = true;
            }
            // The colour table and the pixels are blue, green, red: the same
            // order a little-endian read gives 0x00RRGGBB.
            out.pixels[at] = pixel & 0xFFFFFF;
            // A set mask bit means transparent. Without a mask every pixel starts out opaque.
            bool masked =
                hasMask &&
                (image[andBits + std::size_t(height - 1 - y) * andStride + std::size_t(x) / 8] >> (7 - x % 8)) & 1;
            out.opaque[at] = !masked;
        }
    }
    // One nonzero alpha byte is enough for the alpha channel to replace the mask throughout: 128
    // is opaque, 127 is not. If all are zero, the channel is taken as unused and the flags set
    // above stand.
    if (anyAlpha) {
        for (int y = 0; y < height; ++y) {
            std::size_t row = xorBits + std::size_t(height - 1 - y) * xorStride;
            for (int x = 0; x < width; ++x)
                out.opaque[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                    image[row + std::size_t(x) * 4 + 3] >= 128;
        }
    }
    return out;
}

}  // namespace plat::user
