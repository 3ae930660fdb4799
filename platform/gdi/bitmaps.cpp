/*
 * Creates, describes and deletes bitmaps kept in the shared Bitmaps() table, each with its own
 * 32-bit surface.
 */
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "platform/gdi/device_context.h"

using namespace plat::gdi;

namespace {
constexpr int kMaxBitmapSide = 16384;
}

HBITMAP CreateCompatibleBitmap(HDC like, int width, int height) {
    // A null `like` is accepted, but a handle that names no context is refused.
    if (like && !FindDc(like)) return {};
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return {};
    try {
        auto bitmap = std::make_unique<BitmapObject>();
        bitmap->surface.resize(width, height);  // zero-filled: black
        return HBITMAP(Bitmaps().add(std::move(bitmap)));
    } catch (const std::bad_alloc&) {
        return {};
    }
}

int GetObject(HBITMAP handle, int size, void* record) {
    BitmapObject* bitmap = Bitmaps().get(handle.value);
    if (!bitmap) return 0;
    if (!record) return int(sizeof(BITMAP));
    const plat::Surface& s = bitmap->surface;
    BITMAP info{0, short(s.width()), short(s.height()), short(s.width() * 4), 1, 32, 0};
    // A short buffer receives just the start of the record, and a negative size copies nothing.
    int n = std::clamp(size, 0, int(sizeof info));
    std::memcpy(record, &info, std::size_t(n));
    return n;
}

BOOL DeleteObject(HBITMAP handle) {
    BitmapObject* bitmap = Bitmaps().get(handle.value);
    if (!bitmap) return FALSE;
    // Stock bitmaps report success but stay in the table.
    if (bitmap->stock) return TRUE;
    // SelectObject sets `owner` while a context holds the bitmap; it must be deselected before it
    // can be deleted.
    if (bitmap->owner != 0) return FALSE;
    Bitmaps().remove(handle.value);
    return TRUE;
}
