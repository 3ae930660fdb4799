// Pictures written by libpng and libjpeg themselves, for the kinds that
// ImageMagick does not write on request: every PNG colour type and bit
// depth, with or without interlacing and a tRNS chunk, and never a gamma
// chunk; JPEGs of inks as Photoshop writes them.
#pragma once

#include <string>
#include <vector>

#include "photo_files.h"

struct PngKind {
    int colourType;  // PNG_COLOR_TYPE_...
    int bitDepth;
    bool interlaced = false;
    bool transparentColour = false;  // a tRNS chunk (a grey or RGB colour, or palette alphas)
    std::string describe() const;
};

// Every kind the format allows, each with and without interlacing, and with
// a tRNS chunk where the colour type takes one.
std::vector<PngKind> EveryPngKind();

// The photo as a PNG of that kind: its colours cut to the depth (grey from
// the green channel, a palette of as many steps of the picture as fit),
// 16-bit samples with low bytes of their own, alpha kept where the kind has it.
std::vector<unsigned char> LibpngFile(const PhotoPixels& photo, const PngKind& kind);

// How a JPEG with Adobe's marker stores the photo: inks (inverted, as
// Photoshop writes them) as they are or turned into YCCK, or plain RGB
// without a colour transform.
enum class AdobeStore { Cmyk, Ycck, Rgb };

std::vector<unsigned char> AdobeJpeg(const PhotoPixels& photo, AdobeStore store);
