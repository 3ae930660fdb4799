// The picture show's bitmap file loader with any file: nothing it opens or
// allocates outlives it, and a bitmap it returns has the header's size.
//
// Input: the whole file, written to a temporary file that the loader opens.
#include <cstdint>

#include "fuzz/check.h"
#include "fuzz/input_file.h"
#include "platform/kernel/objects.h"
#include "scenes/bmp_loader.h"

namespace {

using fuzz::Check;

std::int32_t Int32At(const std::uint8_t* p) {
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* path = fuzz::WriteInputFile("picture.bmp", data, size);
    if (!path) return 0;
    HDC dc = CreateCompatibleDC({});
    const plat::ObjectCounts before = plat::LiveObjects();
    HBITMAP bitmap = LoadBmpFile(dc, path);
    plat::ObjectCounts after = plat::LiveObjects();
    if (bitmap) --after.live[std::size_t(plat::ObjectKind::Bitmap)];
    Check(after == before, "the loader leaves only the bitmap behind");
    if (bitmap) {
        Check(size >= 54, "a bitmap comes from a file with both headers");
        BITMAP info{};
        GetObject(bitmap, sizeof info, &info);
        const bool core = Int32At(data + 14) == 12;
        const std::int32_t width = core ? (data[18] | (data[19] << 8)) : Int32At(data + 18);
        const std::int32_t height = core ? (data[20] | (data[21] << 8)) : Int32At(data + 22);
        Check(info.bmWidth == width && (info.bmHeight == height || info.bmHeight == -std::int64_t(height)),
              "the bitmap has the header's size");
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    return 0;
}
