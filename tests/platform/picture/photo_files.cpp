/*
 * Makes test pictures by running the ImageMagick command line in a shell, and reads bitmaps back
 * in the byte layout its decoder is asked for, so that both sides can be compared byte by byte.
 * Input reaches the command through a scratch file that lives until the calling function returns,
 * and output comes back through a pipe. SmoothPhoto supplies pixels, EncodeWithImageMagick turns
 * them into a file, and ImageMagickRgb and BitmapRgb give three bytes a pixel.
 */
#include "photo_files.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/gdi/objects.h"

namespace {

// A private file that goes when the value does.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& suffix) {
        std::string pattern = (std::filesystem::temp_directory_path() / "sorane-photo-XXXXXX").string() + suffix;
        // mkstemps replaces the six X's in place and must be told the suffix length to find them.
        // The file is made empty and closed here; Write opens it again by name.
        const int fd = mkstemps(pattern.data(), int(suffix.size()));
        if (fd >= 0) close(fd);
        path_ = pattern;
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::vector<unsigned char> Run(const std::string& command) {
    std::vector<unsigned char> out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        unsigned char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.insert(out.end(), buffer, buffer + n);
        // A command can fail after writing part of its output, so a non-zero exit status drops
        // what was read.
        if (pclose(pipe) != 0) out.clear();
    }
    return out;
}

void Write(const std::string& path, const void* data, std::size_t size) {
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), std::streamsize(size));
}

}  // namespace

PhotoPixels SmoothPhoto(int width, int height) {
    PhotoPixels photo{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The factors keep each channel inside a byte: red stays within 40 to 240, green
            // within 10 to 230, blue within 28 to 228. A larger value would spill into the
            // neighbouring channel when shifted.
            const double u = double(x) / width, v = double(y) / height;
            const auto r = std::uint32_t(40 + 200 * u * u);
            const auto g = std::uint32_t(30 + 180 * v + 20 * std::sin(7 * u + 3 * v));
            const auto b = std::uint32_t(128 + 100 * std::sin(5 * u * v + 2 * u));
            photo.argb[std::size_t(y) * width + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    return photo;
}

std::vector<unsigned char> EncodeWithImageMagick(const PhotoPixels& pixels, const std::string& format,
                                                 const std::string& options) {
    std::vector<unsigned char> rgba;
    rgba.reserve(pixels.argb.size() * 4);
    // Alpha sits in the top byte but comes last in the output: 0x80C86432 becomes C8 64 32 80.
    for (std::uint32_t p : pixels.argb)
        for (int shift : {16, 8, 0, 24}) rgba.push_back((unsigned char)(p >> shift));
    ScratchFile raw(".rgba");
    Write(raw.path(), rgba.data(), rgba.size());
    // Raw pixels carry no header, so size and depth have to stand before the file name. The format
    // ends in a colon, and the dash after it sends the result to standard output.
    return Run(std::string(SORANE_IMAGEMAGICK) + " -size " + std::to_string(pixels.width) + "x" +
               std::to_string(pixels.height) + " -depth 8 rgba:'" + raw.path() + "' " + options + " " + format +
               "- 2>/dev/null");
}

std::vector<unsigned char> ImageMagickRgb(const std::vector<unsigned char>& file, const std::string& options) {
    ScratchFile input(".picture");
    Write(input.path(), file.data(), file.size());
    return Run(std::string(SORANE_IMAGEMAGICK) + " '" + input.path() + "' " + options + " -depth 8 rgb:- 2>/dev/null");
}

std::vector<unsigned char> BitmapRgb(HBITMAP bitmap) {
    std::vector<unsigned char> rgb;
    const plat::gdi::BitmapObject* object = plat::gdi::Bitmaps().get(bitmap.value);
    if (!object) return rgb;
    for (int y = 0; y < object->surface.height(); ++y) {
        const std::uint32_t* row = object->surface.row(y);
        for (int x = 0; x < object->surface.width(); ++x)
            for (int shift : {16, 8, 0}) rgb.push_back((unsigned char)(row[x] >> shift));
    }
    return rgb;
}
