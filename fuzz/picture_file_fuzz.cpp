// The picture show's PNG and JPEG reader with any file: nothing it opens or
// allocates outlives it, and a bitmap it returns fits inside the box.
//
// Input: the whole file, written to a temporary file that the reader opens.
#include <unistd.h>

#include <cstdint>

#include "fuzz/check.h"
#include "fuzz/input_file.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/objects.h"
#include "platform/picture/picture.h"

namespace {

using fuzz::Check;

constexpr int kBoxWidth = 320, kBoxHeight = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* path = fuzz::WriteInputFile("photo", data, size);
    if (!path) return 0;
    HDC dc = CreateCompatibleDC({});
    const plat::ObjectCounts before = plat::LiveObjects();
    HBITMAP bitmap = LoadPictureFile(dc, path, kBoxWidth, kBoxHeight);
    plat::ObjectCounts after = plat::LiveObjects();
    if (bitmap) --after.live[std::size_t(plat::ObjectKind::Bitmap)];
    Check(after == before, "the reader leaves only the bitmap behind");
    if (bitmap) {
        BITMAP info{};
        GetObject(bitmap, sizeof info, &info);
        Check(info.bmWidth >= 1 && info.bmHeight >= 1 && info.bmWidth <= kBoxWidth && info.bmHeight <= kBoxHeight,
              "the bitmap fits inside the box");
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    return 0;
}
