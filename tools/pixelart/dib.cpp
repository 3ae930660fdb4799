#include "tools/pixelart/dib.h"

#include <utility>

#include "tools/pixelart/palette.h"

namespace pixelart {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kColourTableSize = 16 * 4;

class Bytes {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Bytes of one row of `bitsPerPixel` pixels, padded to a multiple of four.
std::uint32_t Stride(int width, int bitsPerPixel) {
    return static_cast<std::uint32_t>((width * bitsPerPixel + 31) / 32 * 4);
}

void InfoHeader(Bytes& out, const Picture& picture, int rowsStored, std::uint32_t imageSize) {
    out.U32(kInfoHeaderSize);
    out.U32(static_cast<std::uint32_t>(picture.width));
    out.U32(static_cast<std::uint32_t>(rowsStored));
    out.U16(1);  // planes
    out.U16(4);  // bits per pixel
    out.U32(0);  // uncompressed
    out.U32(imageSize);
    out.U32(0);  // no preferred resolution
    out.U32(0);
    out.U32(16);  // colours used
    out.U32(0);   // all of them important
}

void ColourTable(Bytes& out) {
    for (const PaletteColour& c : kPalette) {
        out.U8(c.blue);
        out.U8(c.green);
        out.U8(c.red);
        out.U8(0);
    }
}

// The picture's colours, two pixels a byte, high nibble first, bottom row first.
void ColourRows(Bytes& out, const Picture& picture) {
    const std::uint32_t stride = Stride(picture.width, 4);
    for (int y = picture.height - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        for (int x = 0; x < picture.width; x += 2) {
            auto nibble = [&](int px) -> std::uint8_t {
                if (px >= picture.width) return 0;
                const Pixel& p = picture.At(px, y);
                return p.seeThrough ? 0 : p.colour;
            };
            out.U8(static_cast<std::uint8_t>(nibble(x) << 4 | nibble(x + 1)));
            ++written;
        }
        for (; written < stride; ++written) out.U8(0);
    }
}

// One bit a pixel, most significant first, set where the picture is see-through.
void MaskRows(Bytes& out, const Picture& picture) {
    const std::uint32_t stride = Stride(picture.width, 1);
    for (int y = picture.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y).seeThrough) row[static_cast<std::size_t>(x / 8)] |= 0x80 >> (x % 8);
        }
        for (std::uint8_t b : row) out.U8(b);
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeBitmap(const Picture& picture) {
    const std::uint32_t imageSize = Stride(picture.width, 4) * static_cast<std::uint32_t>(picture.height);
    const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize + kColourTableSize;
    Bytes out;
    out.U8('B');
    out.U8('M');
    out.U32(offset + imageSize);
    out.U32(0);  // reserved
    out.U32(offset);
    InfoHeader(out, picture, picture.height, imageSize);
    ColourTable(out);
    ColourRows(out, picture);
    return out.Take();
}

std::vector<std::uint8_t> EncodeIcon(const Picture& picture) {
    if (picture.width > 255 || picture.height > 255) throw ArtError("an icon is at most 255 x 255 pixels");
    constexpr std::uint32_t kDirectorySize = 6 + 16;
    const auto height = static_cast<std::uint32_t>(picture.height);
    const std::uint32_t imageSize = (Stride(picture.width, 4) + Stride(picture.width, 1)) * height;
    const std::uint32_t resourceSize = kInfoHeaderSize + kColourTableSize + imageSize;
    Bytes out;
    out.U16(0);  // reserved
    out.U16(1);  // an icon
    out.U16(1);  // one image
    out.U8(static_cast<std::uint8_t>(picture.width));
    out.U8(static_cast<std::uint8_t>(picture.height));
    out.U8(16);  // colours
    out.U8(0);   // reserved
    out.U16(1);  // planes
    out.U16(4);  // bits per pixel
    out.U32(resourceSize);
    out.U32(kDirectorySize);
    // The image's height counts the colour rows and the mask rows together.
    InfoHeader(out, picture, picture.height * 2, imageSize);
    ColourTable(out);
    ColourRows(out, picture);
    MaskRows(out, picture);
    return out.Take();
}

}  // namespace pixelart
