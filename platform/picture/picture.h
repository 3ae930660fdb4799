// Photos for the picture show: PNG and JPEG files made into bitmaps, got
// ready off the program's thread by the picture area's worker.
#pragma once

#include "platform/types.h"

// The PNG or JPEG picture of the file at `path`, the kind told by its first
// bytes, as a bitmap compatible with `dc` that the caller deletes. A picture
// larger than fitWidth x fitHeight is scaled down to fit inside, keeping its
// proportions (each new pixel the average of the area it covers); transparent
// parts are drawn over black; a JPEG is turned as its EXIF orientation says.
// 0 when the file cannot be opened or read whole, is of neither kind, or is
// cut short, broken or over the memory budget. Nothing else it acquires
// outlives it. It reads and decodes on the calling thread.
HBITMAP LoadPictureFile(HDC dc, LPCSTR path, int fitWidth, int fitHeight);

// What TakePreparedPicture found.
inline constexpr int PICTURE_PENDING = 0;      // not ready yet: ask again later
inline constexpr int PICTURE_PHOTO = 1;        // a photo, as LoadPictureFile makes it
inline constexpr int PICTURE_BITMAP_FILE = 2;  // a ".bmp" file, its bytes read ahead for the next OpenFile of it
inline constexpr int PICTURE_REFUSED = 3;      // none of the kinds, or broken, or over the budget

// Has the worker get the file at `path` ready for a fitWidth x fitHeight
// screen, in place of any other file asked for before; returns at once. A
// file asked for again with the same size goes on where it is.
void PreparePictureFile(LPCSTR path, int fitWidth, int fitHeight);

// The file at `path`, if the worker has it ready; never waits. A file not
// asked for yet is asked for now (PICTURE_PENDING). For PICTURE_PHOTO, *photo
// is its bitmap for `dc`, which the caller deletes. For PICTURE_BITMAP_FILE
// the file's loader opens it next and reads it from memory, unless the file
// has changed since.
int TakePreparedPicture(HDC dc, LPCSTR path, int fitWidth, int fitHeight, HBITMAP* photo);

// Stops the worker at once: a picture halfway through is dropped, its
// memory freed and the thread joined. The next PreparePictureFile starts a
// new one.
void EndPicturePreparation();
