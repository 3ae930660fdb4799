// The picture show's PNG and JPEG reader with any file: nothing it opens or
// allocates outlives it, and a bitmap it returns fits inside the box.
//
// Input: the whole file, written to a temporary file that the reader opens.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/check.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/objects.h"
#include "platform/picture/picture.h"

namespace {

using fuzz::Check;

constexpr int kBoxWidth = 320, kBoxHeight = 200;

// Plain arrays: the clean-up at exit runs after static strings are gone.
char folder[] = "/tmp/sorane-fuzz-picture-XXXXXX";
char filePath[sizeof folder + 16];

void RemoveFile() {
    std::remove(filePath);
    rmdir(folder);
}

const char* FilePath() {
    if (!filePath[0]) {
        Check(mkdtemp(folder) != nullptr, "a temporary folder can be made");
        std::snprintf(filePath, sizeof filePath, "%s/photo", folder);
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
    HBITMAP bitmap = LoadPictureFile(dc, FilePath(), kBoxWidth, kBoxHeight);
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
