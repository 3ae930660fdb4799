// Photos for the picture show: PNG and JPEG files made into bitmaps.
#pragma once

#include "platform/types.h"

// The PNG or JPEG picture of the file at `path`, the kind told by its first
// bytes, as a bitmap compatible with `dc` that the caller deletes. A picture
// larger than fitWidth x fitHeight is scaled down to fit inside, keeping its
// proportions (each new pixel the average of the area it covers); transparent
// parts are drawn over black; a JPEG is turned as its EXIF orientation says.
// 0 when the file cannot be opened or read whole, is of neither kind, or is
// cut short or broken. Nothing else it acquires outlives it.
HBITMAP LoadPictureFile(HDC dc, LPCSTR path, int fitWidth, int fitHeight);
