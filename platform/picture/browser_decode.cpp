// PNG and JPEG files through the browser's own decoders (createImageBitmap),
// where libpng and libjpeg-turbo are not built: the web edition. The file is
// read whole and the photo comes as its rows are stored; the orientation and
// the fitting inside the box are our code's, as for libjpeg's.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/picture/exif_orientation.h"
#include "platform/picture/jpeg_decode.h"
#include "platform/picture/png_decode.h"

namespace plat::picture {

namespace {

constexpr std::uint8_t kPngSignature[kPngSignatureSize] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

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

// The file from `head` on to its end; nothing when reading fails, the work is
// dropped or the file holds more than the budget (no photo within it would).
std::optional<std::vector<std::uint8_t>> ReadWhole(std::span<const std::uint8_t> head, PieceReader& reader) {
    std::vector<std::uint8_t> bytes(head.begin(), head.end());
    for (;;) {
        const std::size_t at = bytes.size();
        if (at > kPictureBudget) return std::nullopt;
        bytes.resize(at + kReadPiece);
        const std::size_t n = reader.read(bytes.data() + at, kReadPiece);
        bytes.resize(at + n);
        if (n == 0) break;
    }
    if (reader.failed() || reader.dropped()) return std::nullopt;
    return bytes;
}

std::optional<PixelImage> Fitted(std::optional<PixelImage> photo, Size box) {
    if (!photo) return std::nullopt;
    const Size own{photo->width, photo->height};
    const Size fitted = FitInside(own, box);
    if (fitted == own) return photo;
    return ScaleByArea(*photo, fitted);
}

}  // namespace

bool HasPngSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

std::optional<PixelImage> DecodePng(PieceReader& reader, Size box) {
    const auto bytes = ReadWhole(kPngSignature, reader);
    if (!bytes) return std::nullopt;
    return Fitted(Decode(*bytes), box);
}

bool HasJpegSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<PixelImage> DecodeJpeg(std::span<const std::uint8_t> head, PieceReader& reader, Size box) {
    const auto bytes = ReadWhole(head, reader);
    if (!bytes) return std::nullopt;
    std::optional<PixelImage> stored = Decode(*bytes);
    if (!stored) return std::nullopt;
    const Orientation orientation = ExifOrientation(ExifSegment(*bytes));
    if (orientation == Orientation::Upright) return Fitted(std::move(stored), box);
    return Fitted(Orient(*stored, orientation), box);
}

}  // namespace plat::picture
