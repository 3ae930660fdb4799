#include "scenes/bmp_loader.h"

namespace {

constexpr WORD bitmapFileType = 0x4D42;  // "BM"
constexpr DWORD fileHeaderSize = 14;
constexpr DWORD firstBlockSize = 1064;  // a 40-byte header and 256 colours
constexpr DWORD infoHeaderSize = 40;
constexpr DWORD coreHeaderSize = 12;
// Far beyond the 124 bytes of the largest header in use; a larger size is garbage.
constexpr DWORD largestHeaderSize = 1024;
// Headers shorter than this are followed by their three bit-field masks.
constexpr DWORD headerWithMasks = 52;
constexpr LONG largestSide = 16384;
// The bitmap a file makes may take 64 MB (32 bits a pixel): a run-length
// file of a few bytes could otherwise ask for a gigabyte.
constexpr DWORD largestPixelCount = (DWORD(64) << 20) / 4;
constexpr UINT pieceSize = 32768;

// Everything the loader holds while it reads, released by one path.
struct BmpLoad {
    HFILE file;
    LONG fileSize;
    HGLOBAL infoBlock;
    BYTE* info;  // infoBlock, locked
    HLOCAL paletteMemory;
    DWORD headerSize;
    DWORD maskBytes;
    DWORD entrySize;  // 4 (RGBQUAD), 3 in the core header
    DWORD colourCount;
    DWORD imageSize;
    DWORD bitsAt;    // where the pixel bits begin in the file
    DWORD infoSize;  // header, masks and colour table: where the bits begin in the block
    LONG width;
    LONG lines;
};

WORD WordAt(const BYTE* p)
{
    return WORD(p[0] | (p[1] << 8));
}

DWORD DwordAt(const BYTE* p)
{
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

void PutDword(BYTE* p, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = BYTE(value >> (8 * i));
}

void ReleaseLoad(BmpLoad* load)
{
    if (load->file != HFILE_ERROR)
        _lclose(load->file);
    if (load->info)
        GlobalUnlock(load->infoBlock);
    if (load->infoBlock)
        GlobalFree(load->infoBlock);
    if (load->paletteMemory)
        LocalFree(load->paletteMemory);
}

bool IsBitCount(WORD bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

// The file and info headers into the block, checked, with the sizes of what
// follows worked out; false for a file to refuse.
bool ReadHeaders(BmpLoad* load)
{
    BYTE fileHeader[fileHeaderSize];
    if (_lread(load->file, fileHeader, fileHeaderSize) != fileHeaderSize || WordAt(fileHeader) != bitmapFileType)
        return false;
    UINT got = _lread(load->file, load->info, infoHeaderSize);
    if (got == UINT(HFILE_ERROR) || got < 4)
        return false;
    BYTE* header = load->info;
    load->headerSize = DwordAt(header);
    bool core = load->headerSize == coreHeaderSize;
    if (core ? got < coreHeaderSize : got < infoHeaderSize || load->headerSize < infoHeaderSize)
        return false;
    if (load->headerSize > largestHeaderSize)
        return false;

    WORD bitCount = WordAt(header + (core ? 10 : 14));
    DWORD compression = core ? BI_RGB : DwordAt(header + 16);
    load->width = core ? LONG(WordAt(header + 4)) : LONG(DwordAt(header + 4));
    LONG height = core ? LONG(WordAt(header + 6)) : LONG(DwordAt(header + 8));
    // A negative height is a top-down picture of that many lines.
    load->lines = height < 0 && height >= -largestSide ? -height : height;
    if (load->width < 1 || load->width > largestSide || load->lines < 1 || load->lines > largestSide ||
        !IsBitCount(bitCount))
        return false;
    if (DWORD(load->width) * DWORD(load->lines) > largestPixelCount)
        return false;

    load->entrySize = core ? 3 : 4;
    load->maskBytes = compression == BI_BITFIELDS && load->headerSize < headerWithMasks ? 12 : 0;
    // Only up to 8 bits per pixel does a missing count mean a full table.
    load->colourCount = core ? 0 : WordAt(header + 32);
    if (load->colourCount == 0 && bitCount <= 8)
        load->colourCount = DWORD(1) << bitCount;
    DWORD tableAt = fileHeaderSize + load->headerSize + load->maskBytes;
    // A table that runs past the end of the file is cut to what it holds;
    // the core header's table is read whole, so it keeps its size.
    if (!core) {
        DWORD held = load->fileSize > LONG(tableAt) ? (DWORD(load->fileSize) - tableAt) / load->entrySize : 0;
        if (load->colourCount > held)
            load->colourCount = held;
        // Without a count the transfer would read a full table.
        if (load->colourCount == 0 && bitCount <= 8)
            return false;
        // The transfer reads exactly the table held, whatever the field said.
        PutDword(header + 32, load->colourCount);
    }

    DWORD lineBytes = (DWORD(load->width) * bitCount + 31) / 32 * 4;
    DWORD sizeField = core ? 0 : DwordAt(header + 20);
    bool runLength = compression == BI_RLE8 || compression == BI_RLE4;
    // Uncompressed lines are as long as the width says, whatever the field claims.
    load->imageSize = runLength && sizeField != 0 ? sizeField : lineBytes * DWORD(load->lines);
    if (!core)
        PutDword(header + 20, load->imageSize);

    DWORD bitsOffset = DwordAt(fileHeader + 10);
    load->bitsAt = bitsOffset != 0 ? bitsOffset : tableAt + load->colourCount * load->entrySize;
    // Never more memory than the file can fill.
    return load->bitsAt <= DWORD(load->fileSize) && load->imageSize <= DWORD(load->fileSize) - load->bitsAt;
}

// The rest of a longer header, the masks and the colour table after the
// first 40 bytes, then the pixel bits; false when the bits do not all arrive.
bool ReadBody(BmpLoad* load)
{
    load->infoSize = load->headerSize + load->maskBytes + load->colourCount * load->entrySize;
    GlobalUnlock(load->infoBlock);
    load->info = nullptr;
    if (!GlobalReAlloc(load->infoBlock, load->infoSize + load->imageSize, GMEM_MOVEABLE | GMEM_ZEROINIT))
        return false;
    load->info = static_cast<BYTE*>(GlobalLock(load->infoBlock));
    if (!load->info)
        return false;
    if (load->headerSize > infoHeaderSize) {
        _lread(load->file, load->info + infoHeaderSize, load->headerSize - infoHeaderSize);
    } else if (load->headerSize == coreHeaderSize) {
        _llseek(load->file, LONG(fileHeaderSize + coreHeaderSize), 0);
    }
    // The number of table bytes that arrive is not tested.
    _lread(load->file, load->info + load->headerSize, UINT(load->infoSize - load->headerSize));
    if (_llseek(load->file, LONG(load->bitsAt), 0) != LONG(load->bitsAt))
        return false;
    return ReadLongBlock(load->file, load->info + load->infoSize, load->imageSize) == load->imageSize;
}

// A logical palette of the colour table's entries; 0 for a file without one.
// False when its memory cannot be had.
bool MakePalette(BmpLoad* load, HPALETTE* palette)
{
    *palette = HPALETTE();
    if (load->colourCount == 0)
        return true;
    load->paletteMemory = LocalAlloc(LPTR, UINT((load->colourCount + 2) * 4));
    if (!load->paletteMemory)
        return false;
    auto* logical = static_cast<LOGPALETTE*>(LocalLock(load->paletteMemory));
    logical->palVersion = 0x300;
    logical->palNumEntries = WORD(load->colourCount);
    const BYTE* table = load->info + load->headerSize + load->maskBytes;
    for (DWORD i = 0; i < load->colourCount; ++i) {
        const BYTE* entry = table + i * load->entrySize;
        logical->palPalEntry[i] = PALETTEENTRY{entry[2], entry[1], entry[0], 0};
    }
    *palette = CreatePalette(logical);
    LocalUnlock(load->paletteMemory);
    LocalFree(load->paletteMemory);
    load->paletteMemory = HLOCAL();
    return true;
}

// The bitmap with the file's pixels, its colours realized in `dc` while they
// are transferred; 0 when the transfer does not take the file's format, so
// that no blank picture is shown for it.
HBITMAP TransferPixels(HDC dc, const BmpLoad* load, HPALETTE palette)
{
    HPALETTE previous = HPALETTE();
    if (palette) {
        previous = SelectPalette(dc, palette, 0);
        RealizePalette(dc);
    }
    HBITMAP bitmap = CreateCompatibleBitmap(dc, int(load->width), int(load->lines));
    if (bitmap && SetDIBits(dc, bitmap, 0, UINT(load->lines), load->info + load->infoSize,
                            reinterpret_cast<const BITMAPINFO*>(load->info), DIB_RGB_COLORS) == 0) {
        DeleteObject(bitmap);
        bitmap = HBITMAP();
    }
    if (palette) {
        RealizePalette(dc);
        if (previous)
            SelectPalette(dc, previous, 0);
        DeleteObject(palette);
    }
    return bitmap;
}

}  // namespace

DWORD ReadLongBlock(HFILE file, void* destination, DWORD count)
{
    BYTE* at = static_cast<BYTE*>(destination);
    DWORD left = count;
    while (left > pieceSize) {
        if (_lread(file, at, pieceSize) != pieceSize)
            return 0;
        at += pieceSize;
        left -= pieceSize;
    }
    return _lread(file, at, UINT(left)) == left ? count : 0;
}

HBITMAP LoadBmpFile(HDC dc, LPCSTR path)
{
    BmpLoad load{};
    OFSTRUCT opened;
    load.file = OpenFile(path, &opened, OF_READ);
    if (load.file == HFILE_ERROR)
        return HBITMAP();
    load.fileSize = _llseek(load.file, 0, 2);
    load.infoBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, firstBlockSize);
    if (load.infoBlock)
        load.info = static_cast<BYTE*>(GlobalLock(load.infoBlock));
    HPALETTE palette = HPALETTE();
    bool read = load.fileSize >= 0 && load.info && _llseek(load.file, 0, 0) == 0 && ReadHeaders(&load) &&
                ReadBody(&load) && MakePalette(&load, &palette);
    HBITMAP bitmap = read ? TransferPixels(dc, &load, palette) : HBITMAP();
    ReleaseLoad(&load);
    return bitmap;
}
