// Photos for the tests, made by ImageMagick from pixels the test chooses, and
// the pixels of a bitmap as the layer holds them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

// Pixels 0xAARRGGBB (alpha used where the format keeps it), top row first.
struct PhotoPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// A smooth, lopsided picture, alike nowhere across or down: every turn and
// mirror of it differs.
PhotoPixels SmoothPhoto(int width, int height);

// The file ImageMagick writes for `format` ("png:", "PNG32:", "jpg:" ...),
// with its further options; empty when it fails.
std::vector<unsigned char> EncodeWithImageMagick(const PhotoPixels& pixels, const std::string& format,
                                                 const std::string& options = "");

// 8-bit red, green, blue of ImageMagick's own reading of the bytes with its
// options ("-resize 10x10!", "-auto-orient"); empty when it fails.
std::vector<unsigned char> ImageMagickRgb(const std::vector<unsigned char>& file, const std::string& options = "");

// A bitmap's pixels as 8-bit red, green, blue, top row first.
std::vector<unsigned char> BitmapRgb(HBITMAP bitmap);
