/*
 * Encodes a photo of 32-bit ARGB pixels into PNG and JPEG files held in memory. EveryPngKind lists
 * the format combinations, and LibpngFile turns a photo and one such kind into a file: Sample
 * reduces or widens a channel value, Put packs it into the row, and AppendBytes collects what
 * libpng writes. AdobeJpeg is a separate path that feeds libjpeg line by line, as RGB or as
 * inverted inks. No state is carried from one call to the next.
 */
#include "library_files.h"

// jpeglib.h wants the size types declared first.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace {

int Red(std::uint32_t p) { return int(p >> 16 & 0xFF); }
int Green(std::uint32_t p) { return int(p >> 8 & 0xFF); }
int Blue(std::uint32_t p) { return int(p & 0xFF); }
int Alpha(std::uint32_t p) { return int(p >> 24); }

// An 8-bit value as a sample of `depth` bits; 16-bit ones get low bytes of
// their own from the place.
unsigned Sample(int value, int depth, int x, int y) {
    // Times 257 repeats the byte (0x10 becomes 0x1010), and the offset of -127 to 127 stays under
    // half a step, so rounding to 8 bits gives the value back. Keeping just the high byte may not:
    // 4112 - 127 = 3985 is 0x0F91. The clamp holds 0 and 255 inside 16 bits.
    if (depth == 16) return unsigned(std::clamp(value * 257 + (x * 37 + y * 11) % 255 - 127, 0, 65535));
    return unsigned(value) >> (8 - depth);
}

void Put(std::vector<png_byte>& row, int depth, int index, unsigned sample) {
    if (depth == 16) {
        row[std::size_t(index) * 2] = png_byte(sample >> 8);
        row[std::size_t(index) * 2 + 1] = png_byte(sample);
    } else if (depth == 8) {
        row[std::size_t(index)] = png_byte(sample);
    } else {
        // The leftmost sample takes the highest bits: at depth 2, index 5 goes to byte 1 with
        // shift 4. The sample is OR-ed in, so the row must start zeroed and the sample must fit in
        // `depth` bits.
        const int perByte = 8 / depth, shift = 8 - depth * (index % perByte + 1);
        row[std::size_t(index / perByte)] |= png_byte(sample << shift);
    }
}

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
    // The pointer is the vector that LibpngFile registered with png_set_write_fn.
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

}  // namespace

std::string PngKind::describe() const {
    // Indexed by the PNG colour type number; 1 and 5 are not valid types and only hold their
    // places.
    static const char* names[] = {"grey", "?", "RGB", "palette", "grey+alpha", "?", "RGBA"};
    return std::string(names[colourType]) + " " + std::to_string(bitDepth) + "-bit" +
           (interlaced ? " interlaced" : "") + (transparentColour ? " tRNS" : "");
}

// Gives 52 kinds: 20 grey, 8 RGB, 16 palette, 4 grey+alpha and 4 RGBA. PNG forbids tRNS for types
// that carry an alpha channel, so those come without it.
std::vector<PngKind> EveryPngKind() {
    const struct {
        int colourType;
        std::vector<int> depths;
        bool takesTrns;
    } types[] = {
        {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}, true}, {PNG_COLOR_TYPE_RGB, {8, 16}, true},
        {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}, true},  {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}, false},
        {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}, false},
    };
    std::vector<PngKind> kinds;
    for (const auto& type : types)
        for (int depth : type.depths)
            for (bool interlaced : {false, true}) {
                kinds.push_back({type.colourType, depth, interlaced, false});
                if (type.takesTrns) kinds.push_back({type.colourType, depth, interlaced, true});
            }
    return kinds;
}

std::vector<unsigned char> LibpngFile(const PhotoPixels& photo, const PngKind& kind) {
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a fatal error by jumping back here; the caller then gets an empty vector.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    const int depth = kind.bitDepth;
    png_set_IHDR(png, info, png_uint_32(photo.width), png_uint_32(photo.height), depth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const int entries = 1 << std::min(depth, 8);
    // The palette: steps from the photo's first row, so every entry is a colour of it.
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    // Indexes follow a position pattern, not the nearest colour, so a palette picture does not
    // resemble the photo.
    auto entryOf = [&](int x, int y) { return (x * 7 + y * 3) % entries; };
    auto rowPixel = [&](int x, int y) { return photo.argb[std::size_t(y) * photo.width + x]; };
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < entries; ++i) {
            // Columns are spread over the full width while the row moves down with i: 4 entries on
            // a photo 10 wide take columns 0, 3, 6 and 9.
            const std::uint32_t p = rowPixel(i * (photo.width - 1) / std::max(1, entries - 1), i % photo.height);
            palette.push_back({png_byte(Red(p)), png_byte(Green(p)), png_byte(Blue(p))});
            // The remainder is taken before the subtraction, so entries 0 to 3 get alphas 255,
            // 158, 61 and 220.
            alphas.push_back(png_byte(255 - i * 97 % 256));
        }
        png_set_PLTE(png, info, palette.data(), entries);
    }
    const std::uint32_t keyed = rowPixel(photo.width / 2, photo.height / 2);  // the colour tRNS makes clear
    if (kind.transparentColour) {
        png_color_16 colour{};
        // Grey samples are written from the green channel, so the key is too. The centre's
        // coordinates matter at 16 bits, where the low bits depend on the place: the key must
        // equal the sample written there.
        colour.gray = png_uint_16(Sample(Green(keyed), depth, photo.width / 2, photo.height / 2));
        colour.red = png_uint_16(Sample(Red(keyed), depth, photo.width / 2, photo.height / 2));
        colour.green = png_uint_16(Sample(Green(keyed), depth, photo.width / 2, photo.height / 2));
        colour.blue = png_uint_16(Sample(Blue(keyed), depth, photo.width / 2, photo.height / 2));
        // A palette uses the alpha list, the other types the single colour. Like the palette, this
        // has to be set before png_write_info writes the chunks that precede the image data.
        png_set_tRNS(png, info, alphas.empty() ? nullptr : alphas.data(), int(alphas.size()), &colour);
    }
    png_write_info(png, info);

    const int channels = kind.colourType == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                         : kind.colourType == PNG_COLOR_TYPE_RGB        ? 3
                         : kind.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                        : 1;
    // All rows stay in memory because an interlaced image is written in several passes over them.
    std::vector<std::vector<png_byte>> rows(std::size_t(photo.height));
    for (int y = 0; y < photo.height; ++y) {
        std::vector<png_byte>& row = rows[std::size_t(y)];
        // Rounds up to whole bytes: 5 palette pixels at depth 2 are 10 bits, so 2 bytes. The zero
        // fill is what Put relies on below 8 bits.
        row.assign((std::size_t(photo.width) * channels * depth + 7) / 8, 0);
        for (int x = 0; x < photo.width; ++x) {
            const std::uint32_t p = rowPixel(x, y);
            const int at = x * channels;
            switch (kind.colourType) {
                case PNG_COLOR_TYPE_PALETTE: Put(row, depth, x, unsigned(entryOf(x, y))); break;
                case PNG_COLOR_TYPE_GRAY: Put(row, depth, x, Sample(Green(p), depth, x, y)); break;
                case PNG_COLOR_TYPE_GRAY_ALPHA:
                    Put(row, depth, at, Sample(Green(p), depth, x, y));
                    Put(row, depth, at + 1, Sample(Alpha(p), depth, x, y));
                    break;
                default:
                    Put(row, depth, at, Sample(Red(p), depth, x, y));
                    Put(row, depth, at + 1, Sample(Green(p), depth, x, y));
                    Put(row, depth, at + 2, Sample(Blue(p), depth, x, y));
                    if (channels == 4) Put(row, depth, at + 3, Sample(Alpha(p), depth, x, y));
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<unsigned char> AdobeJpeg(const PhotoPixels& photo, AdobeStore store) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    // The standard handler ends the process on a fatal error, so there is no failure result as in
    // LibpngFile.
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself, and the caller has to free it.
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(photo.width);
    c.image_height = JDIMENSION(photo.height);
    const bool inks = store != AdobeStore::Rgb;
    c.input_components = inks ? 4 : 3;
    c.in_color_space = inks ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&c);
    // Must follow jpeg_set_defaults, which would choose YCbCr for RGB input.
    jpeg_set_colorspace(&c, store == AdobeStore::Cmyk   ? JCS_CMYK
                            : store == AdobeStore::Ycck ? JCS_YCCK
                                                        : JCS_RGB);  // with Adobe's marker
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(std::size_t(photo.width) * 4);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < photo.width; ++x) {
            const std::uint32_t p = photo.argb[std::size_t(c.next_scanline) * photo.width + x];
            const int r = Red(p), g = Green(p), b = Blue(p);
            JSAMPLE* out = row.data() + std::size_t(x) * c.input_components;
            if (!inks) {
                out[0] = JSAMPLE(r), out[1] = JSAMPLE(g), out[2] = JSAMPLE(b);
                continue;
            }
            // Inks stored inverted, as Photoshop does: 255 is no ink.
            const int k = 255 - std::max({r, g, b}), light = 255 - k;
            // Black takes the shared darkness and the inks the rest. For RGB 200, 100, 0, light is
            // 200 and the inks are 0, 127 and 255, stored as 255, 128, 0 with black as 200. Pure
            // black has light 0, which would divide by zero, so it gets no coloured ink.
            auto ink = [&](int channel) { return light ? (light - channel) * 255 / light : 0; };
            out[0] = JSAMPLE(255 - ink(r)), out[1] = JSAMPLE(255 - ink(g)), out[2] = JSAMPLE(255 - ink(b));
            out[3] = JSAMPLE(255 - k);
        }
        JSAMPROW rows[] = {row.data()};
        // Advances next_scanline, which ends the loop.
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // Buffer and size are final only after jpeg_finish_compress; the bytes are copied before the
    // buffer is freed.
    std::vector<unsigned char> file(buffer, buffer + size);
    std::free(buffer);
    return file;
}
