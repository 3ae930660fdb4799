// The picture show's bitmap file loader with any file: nothing it opens or
// allocates outlives it, and a bitmap it returns has the header's size.
//
// Input: the whole file, written to a temporary file that the loader opens.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/check.h"
#include "platform/kernel/objects.h"
#include "scenes/bmp_loader.h"

namespace {

using fuzz::Check;

std::int32_t Int32At(const std::uint8_t* p) {
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}

// Plain arrays: the clean-up at exit runs after static strings are gone.
char folder[] = "/tmp/sorane-fuzz-bmp-XXXXXX";
char filePath[sizeof folder + 16];

void RemoveFile() {
    std::remove(filePath);
    rmdir(folder);
}

const char* FilePath() {
    if (!filePath[0]) {
        Check(mkdtemp(folder) != nullptr, "a temporary folder can be made");
        std::snprintf(filePath, sizeof filePath, "%s/picture.bmp", folder);
        std::atexit(RemoveFile);
    }
    return filePath;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (std::FILE* file = std::fopen(FilePath(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        return 0;
    }
    HDC dc = CreateCompatibleDC({});
    const plat::ObjectCounts before = plat::LiveObjects();
    HBITMAP bitmap = LoadBmpFile(dc, FilePath());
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
