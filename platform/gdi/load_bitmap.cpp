/*
 * Loads a bitmap resource by name: LoadBitmap finds and locks it, and BitmapFromPackedDib checks
 * the image and copies its pixels into a new bitmap.
 */
#include "platform/gdi/dib_format.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/kernel.h"

using namespace plat::gdi;

namespace {

// A bitmap resource is a packed image: info header, colour table, bits.
HBITMAP BitmapFromPackedDib(const unsigned char* image, std::size_t size) {
    auto format = ReadDibFormat(image, size);
    // The offset is tested first, as the subtraction after it would wrap around to a huge size if
    // the offset lay beyond the end.
    if (!format || format->packedBitsOffset > size ||
        format->bitsBytes(format->height) > size - format->packedBitsOffset)
        return {};
    HBITMAP bitmap = CreateCompatibleBitmap({}, format->width, format->height);
    if (BitmapObject* b = Bitmaps().get(bitmap.value))
        TransferDib(b->surface, *format, 0, format->height, image + format->packedBitsOffset);
    return bitmap;
}

}  // namespace

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    HRSRC info = FindResource(instance, name, RT_BITMAP);
    if (!info) return {};
    DWORD size = SizeofResource(instance, info);
    HGLOBAL resource = LoadResource(instance, info);
    if (!resource) return {};
    HBITMAP bitmap;
    if (const void* image = LockResource(resource)) {
        bitmap = BitmapFromPackedDib(static_cast<const unsigned char*>(image), size);
        // The pixels now lie in the bitmap's own surface, so the resource can be unlocked and
        // released.
        GlobalUnlock(resource);
    }
    FreeResource(resource);
    return bitmap;
}
