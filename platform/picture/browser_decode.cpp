// PNG and JPEG files through the browser's own decoders (createImageBitmap),
// where libpng and libjpeg-turbo are not built: the web edition. The photo
// comes as its rows are stored; the orientation is applied by our code, as
// for libjpeg's.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>

#include "platform/picture/jpeg_decode.h"
#include "platform/picture/png_decode.h"

namespace plat::picture {

namespace {

// clang-format off
// Decodes the file into RGBA at a new malloc'd block (*pixels), its size in
// *width and *height; 0 when the browser refuses it or it is too large.
EM_ASYNC_JS(int, sorane_browser_decode, (const unsigned char* bytes, int size, double largest, int* width, int* height,
                                         unsigned char** pixels), {
    try {
        const blob = new Blob([HEAPU8.slice(bytes, bytes + size)]);
        const bitmap = await createImageBitmap(blob, {imageOrientation: 'none', premultiplyAlpha: 'none'});
        const w = bitmap.width, h = bitmap.height;
        if (w === 0 || h === 0 || w * h > largest) return 0;
        const canvas = new OffscreenCanvas(w, h);
        const context = canvas.getContext('2d', {alpha: false});
        context.fillStyle = '#000';
        context.fillRect(0, 0, w, h);
        context.drawImage(bitmap, 0, 0);
        bitmap.close();
        const data = context.getImageData(0, 0, w, h).data;
        const block = _malloc(data.length);
        if (!block) return 0;
        HEAPU8.set(data, block);
        HEAP32[width >> 2] = w;
        HEAP32[height >> 2] = h;
        HEAPU32[pixels >> 2] = block;
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

std::optional<PixelImage> Decode(std::span<const std::uint8_t> bytes) {
    int width = 0, height = 0;
    unsigned char* rgba = nullptr;
    if (!sorane_browser_decode(bytes.data(), int(bytes.size()), double(kLargestPixelCount), &width, &height, &rgba))
        return std::nullopt;
    PixelImage image = PixelImage::Blank(width, height);
    const unsigned char* in = rgba;
    for (std::size_t i = 0, n = std::size_t(width) * std::size_t(height); i < n; ++i, in += 4)
        image.pixels[i] = (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | in[2];
    std::free(rgba);
    return image;
}

// The data of the first APP1 segment holding Exif, empty when there is none
// before the picture's data.
std::span<const std::uint8_t> ExifSegment(std::span<const std::uint8_t> bytes) {
    std::size_t at = 2;  // past the start of image
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        const std::uint8_t marker = bytes[at + 1];
        const std::size_t length = std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (marker == 0xDA || length < 2 || at + 2 + length > bytes.size()) break;  // the scan: no more headers
        const auto data = bytes.subspan(at + 4, length - 2);
        if (marker == 0xE1 && data.size() >= 6 && std::memcmp(data.data(), "Exif\0\0", 6) == 0) return data;
        at += 2 + length;
    }
    return {};
}

}  // namespace

bool HasPngSignature(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof signature && std::memcmp(bytes.data(), signature, sizeof signature) == 0;
}

std::optional<PixelImage> DecodePng(std::span<const std::uint8_t> bytes) { return Decode(bytes); }

bool HasJpegSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<JpegPicture> DecodeJpeg(std::span<const std::uint8_t> bytes, Size) {
    std::optional<PixelImage> stored = Decode(bytes);
    if (!stored) return std::nullopt;
    JpegPicture picture;
    picture.stored = std::move(*stored);
    picture.orientation = ExifOrientation(ExifSegment(bytes));
    return picture;
}

}  // namespace plat::picture
