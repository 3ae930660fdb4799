// LoadPictureFile and the worker's requests: files opened through the
// kernel's paths (so DOS paths and aliases work), prepared, and handed to the
// GDI as top-down 32-bit DIBs.
#include <sys/stat.h>

#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/kernel/file_image.h"
#include "platform/picture/picture.h"
#include "platform/picture/picture_preparer.h"
#include "platform/picture/piece_reader.h"

namespace {

using namespace plat::picture;

HBITMAP ToBitmap(HDC dc, const PixelImage& picture) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    // A negative height tells the GDI that the rows run top-down, as PixelImage stores them; a
    // positive one would turn the picture upside down.
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HBITMAP bitmap = CreateCompatibleBitmap(dc, picture.width, picture.height);
    // SetDIBits returns the number of rows it set, so 0 is a failure: the bitmap is deleted here,
    // as the caller gets no handle to delete.
    if (bitmap && SetDIBits(dc, bitmap, 0, UINT(picture.height), picture.pixels.get(), &info, DIB_RGB_COLORS) == 0) {
        DeleteObject(bitmap);
        return HBITMAP();
    }
    return bitmap;
}

// Empty until the first request makes a preparer, and empty again after EndPicturePreparation; it
// is returned by reference so that callers can fill or reset it.
std::unique_ptr<PicturePreparer>& Preparer() {
    static std::unique_ptr<PicturePreparer> preparer;
    return preparer;
}

}  // namespace

HBITMAP LoadPictureFile(HDC dc, LPCSTR path, int fitWidth, int fitHeight) {
    if (!path || fitWidth < 1 || fitHeight < 1) return HBITMAP();
    const std::string hostPath = plat::HostFileForReading(path);
    if (hostPath.empty()) return HBITMAP();
    // PrepareFile wants a drop flag; nothing sets this one, so the load runs until it succeeds or
    // fails.
    const std::atomic<bool> neverDropped{false};
    const Prepared prepared = PrepareFile(hostPath, {fitWidth, fitHeight}, neverDropped);
    return prepared.kind == Prepared::Kind::Photo ? ToBitmap(dc, prepared.photo) : HBITMAP();
}

void PreparePictureFile(LPCSTR path, int fitWidth, int fitHeight) {
    if (!path || fitWidth < 1 || fitHeight < 1) return;
    const std::string hostPath = plat::HostFileForReading(path);
    if (hostPath.empty()) return;
    if (!Preparer()) Preparer() = std::make_unique<PicturePreparer>();
    Preparer()->prepare(hostPath, {fitWidth, fitHeight});
}

int TakePreparedPicture(HDC dc, LPCSTR path, int fitWidth, int fitHeight, HBITMAP* photo) {
    // Cleared before any return, so a pending or refused answer leaves no stale handle with the
    // caller.
    if (photo) *photo = HBITMAP();
    const std::string hostPath = path ? plat::HostFileForReading(path) : std::string();
    if (hostPath.empty() || fitWidth < 1 || fitHeight < 1) return PICTURE_REFUSED;
    if (!Preparer()) Preparer() = std::make_unique<PicturePreparer>();
    std::optional<Prepared> prepared = Preparer()->take(hostPath, {fitWidth, fitHeight});
    // A photo got ready ahead is shown only while the file is still the one read.
    struct stat now {};
    // A photo whose file has since changed or gone is discarded and falls into the pending branch
    // below. take() has already cleared the request, so the same path and size start afresh there.
    // A bitmap file skips this test, its identity travelling with its bytes to OfferFileImage.
    if (prepared && prepared->kind == Prepared::Kind::Photo &&
        (stat(hostPath.c_str(), &now) != 0 || plat::IdentityOf(now) != prepared->identity))
        prepared.reset();
    if (!prepared) {
        // Polling is harmless: while the same path and size are in progress, prepare() returns
        // without restarting them.
        Preparer()->prepare(hostPath, {fitWidth, fitHeight});
        return PICTURE_PENDING;
    }
    switch (prepared->kind) {
        case Prepared::Kind::Photo:
            if (photo) *photo = ToBitmap(dc, prepared->photo);
            return photo && *photo ? PICTURE_PHOTO : PICTURE_REFUSED;
        case Prepared::Kind::BitmapFile:
            plat::OfferFileImage(hostPath, prepared->identity, std::move(prepared->fileBytes));
            return PICTURE_BITMAP_FILE;
        default: return PICTURE_REFUSED;
    }
}

// Destroying the preparer runs its stop().
void EndPicturePreparation() { Preparer().reset(); }

void plat::picture::WaitForPreparedPicture() {
    if (Preparer()) Preparer()->waitUntilReady();
}
