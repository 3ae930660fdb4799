// LoadPictureFile: the file read whole through the kernel's files (so DOS
// paths and aliases open it), decoded, turned, scaled and handed to the GDI
// as a top-down 32-bit DIB.
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/picture/area_scale.h"
#include "platform/picture/jpeg_decode.h"
#include "platform/picture/picture.h"
#include "platform/picture/png_decode.h"

namespace {

using namespace plat::picture;

// Far beyond any photo: a larger file is not read.
constexpr LONG kLargestFileSize = 256L << 20;
constexpr UINT kPieceSize = 32768;  // what one _lread can take

// The whole file, or nothing when it cannot be opened or read to its end.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(LPCSTR path) {
    const HFILE file = OpenFile(path, nullptr, OF_READ);
    if (file == HFILE_ERROR) return std::nullopt;
    const LONG size = _llseek(file, 0, 2);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (size >= 0 && size <= kLargestFileSize && _llseek(file, 0, 0) == 0) {
        bytes.emplace(std::size_t(size));
        for (std::size_t at = 0; bytes && at < bytes->size();) {
            const UINT piece = UINT(std::min<std::size_t>(kPieceSize, bytes->size() - at));
            if (_lread(file, bytes->data() + at, piece) != piece) bytes.reset();
            at += piece;
        }
    }
    _lclose(file);
    return bytes;
}

// The picture upright at its own size or less, its size not yet fitted.
std::optional<PixelImage> Decode(const std::vector<std::uint8_t>& bytes, Size box) {
    if (HasPngSignature(bytes)) return DecodePng(bytes);
    if (!HasJpegSignature(bytes)) return std::nullopt;
    auto jpeg = DecodeJpeg(bytes, box);
    if (!jpeg) return std::nullopt;
    if (jpeg->orientation == Orientation::Upright) return std::move(jpeg->stored);
    return Orient(jpeg->stored, jpeg->orientation);
}

HBITMAP ToBitmap(HDC dc, const PixelImage& picture) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HBITMAP bitmap = CreateCompatibleBitmap(dc, picture.width, picture.height);
    if (bitmap && SetDIBits(dc, bitmap, 0, UINT(picture.height), picture.pixels.get(), &info, DIB_RGB_COLORS) == 0) {
        DeleteObject(bitmap);
        return HBITMAP();
    }
    return bitmap;
}

}  // namespace

HBITMAP LoadPictureFile(HDC dc, LPCSTR path, int fitWidth, int fitHeight) {
    if (fitWidth < 1 || fitHeight < 1) return HBITMAP();
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return HBITMAP();
    const Size box{fitWidth, fitHeight};
    auto picture = Decode(*bytes, box);
    if (!picture) return HBITMAP();
    const Size fitted = FitInside({picture->width, picture->height}, box);
    if (fitted != Size{picture->width, picture->height}) picture = ScaleByArea(*picture, fitted);
    return ToBitmap(dc, *picture);
}
