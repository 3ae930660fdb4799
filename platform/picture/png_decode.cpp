/*
 * Turns a PNG in memory into opaque pixels through libpng's simplified interface. The header is
 * read first, so the size can be checked before the pixel memory is taken; then the pixels are
 * decoded with their alpha and blended over black in place.
 */
#include "platform/picture/png_decode.h"

#include <png.h>

#include <cstring>

namespace plat::picture {

namespace {

// Frees what libpng holds for the image on every way out.
struct PngRead {
    png_image image{};
    // libpng refuses an image whose version is not set before the first call.
    PngRead() { image.version = PNG_IMAGE_VERSION; }
    ~PngRead() { png_image_free(&image); }
    PngRead(const PngRead&) = delete;
    PngRead& operator=(const PngRead&) = delete;
};

// 0xAARRGGBB to the colour seen over black.
std::uint32_t OverBlack(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 0xFF) return argb & 0xFFFFFF;
    // Adding 127 rounds to the nearest: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 0 gives 0.
    auto channel = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return channel((argb >> 16) & 0xFF) << 16 | channel((argb >> 8) & 0xFF) << 8 | channel(argb & 0xFF);
}

}  // namespace

bool HasPngSignature(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof signature && std::memcmp(bytes.data(), signature, sizeof signature) == 0;
}

std::optional<PixelImage> DecodePng(std::span<const std::uint8_t> bytes) {
    PngRead read;
    if (!png_image_begin_read_from_memory(&read.image, bytes.data(), bytes.size())) return std::nullopt;
    // The product is taken in 64 bits, as two 32-bit sides could wrap.
    if (read.image.width == 0 || read.image.height == 0 ||
        std::uint64_t(read.image.width) * read.image.height > kLargestPixelCount)
        return std::nullopt;
    // Little-endian BGRA bytes are 0xAARRGGBB words.
    read.image.format = PNG_FORMAT_BGRA;
    PixelImage picture = PixelImage::Blank(int(read.image.width), int(read.image.height));
    // A row stride of 0 means rows packed without gaps, top row first, as PixelImage holds them.
    if (!png_image_finish_read(&read.image, nullptr, picture.pixels.get(), 0, nullptr)) return std::nullopt;
    std::uint32_t* p = picture.pixels.get();
    for (std::size_t i = 0, n = std::size_t(picture.width) * picture.height; i < n; ++i) p[i] = OverBlack(p[i]);
    return picture;
}

}  // namespace plat::picture
