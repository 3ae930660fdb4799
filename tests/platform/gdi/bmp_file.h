// Reads a .bmp file for the DIB transfer tests: the info record and the bits,
// each in a buffer of exactly the size that SetDIBits may read, so that the
// sanitizer catches any read beyond them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

struct BmpFile {
    std::vector<unsigned char> info;  // header, masks and the colour table read
    std::vector<unsigned char> bits;
    long width = 0;  // as the header gives them; the height is positive
    long height = 0;

    const BITMAPINFO* bitmapInfo() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

// Nothing when the file is too short to hold a header size.
std::optional<BmpFile> ReadBmpFile(const std::string& path);

// The picture as ImageMagick decodes it: 8-bit red, green, blue per pixel,
// top row first. Empty when it cannot.
std::vector<unsigned char> DecodeWithImageMagick(const std::string& path);
