// The picture show's reader of ".bmp" files: a device-independent bitmap file
// made into a bitmap compatible with a device context, its colours realized
// there through a palette built from the file's colour table.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"

// The picture as a bitmap for `dc`, which the caller deletes; 0 when the file
// cannot be opened, is not a bitmap file the transfer takes, or claims more
// than it holds. Nothing else the loader acquires outlives it.
HBITMAP LoadBmpFile(HDC dc, LPCSTR path);

// Reads `count` bytes into one block, in pieces of 32768 bytes at most; the
// count when every byte arrived, else 0.
DWORD ReadLongBlock(HFILE file, void* destination, DWORD count);
