/*
 * Builds bitmap files in memory from a field-by-field layout and keeps them in a temporary folder
 * for the scene to open. Rgb24File fills in a well-formed layout and hands it to BmpFileBytes,
 * which writes the fields as given without checking them against each other. PictureFolder puts
 * the bytes on disk.
 */
#include "picture_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/test_folder.h"

namespace {

// Writes the low bytes first and drops the rest, so three bytes of 0x00RRGGBB come out as blue,
// green, red.
void Put(std::vector<unsigned char>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back((unsigned char)(value >> (8 * i)));
}

}  // namespace

std::vector<unsigned char> BmpFileBytes(const BmpFileLayout& layout)
{
    std::vector<unsigned char> info;
    Put(info, layout.headerSize, 4);
    Put(info, std::uint32_t(layout.width), 4);
    Put(info, std::uint32_t(layout.height), 4);
    Put(info, 1, 2);
    Put(info, layout.bitCount, 2);
    Put(info, layout.compression, 4);
    Put(info, layout.sizeImage, 4);
    Put(info, 2835, 4);
    Put(info, 2835, 4);
    Put(info, layout.coloursUsed, 4);
    Put(info, 0, 4);
    // The fields above fill 40 bytes. A larger headerSize pads with zeros and a smaller one cuts
    // fields off; masks and table follow at whatever size results.
    info.resize(layout.headerSize, 0);
    for (std::uint32_t mask : layout.masks)
        Put(info, mask, 4);
    for (std::uint32_t colour : layout.table)
        Put(info, colour, 4);
    std::vector<unsigned char> file;
    Put(file, 0x4D42, 2);
    // The file size is the true one, counted from the parts, whatever the other fields claim.
    Put(file, std::uint32_t(14 + info.size() + layout.gap.size() + layout.bits.size()), 4);
    Put(file, 0, 4);
    Put(file, layout.bitsOffset, 4);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), layout.gap.begin(), layout.gap.end());
    file.insert(file.end(), layout.bits.begin(), layout.bits.end());
    return file;
}

std::vector<unsigned char> Rgb24File(int width, int height, std::uint32_t (*colour)(int x, int y))
{
    BmpFileLayout layout;
    layout.width = width;
    layout.height = height;
    // Lines are padded to a multiple of 4 bytes: a width of 13 needs 39 and takes 40.
    const int stride = (width * 3 + 3) / 4 * 4;
    for (int line = 0; line < height; ++line) {
        for (int x = 0; x < width; ++x)
            Put(layout.bits, colour(x, height - 1 - line), 3);
        layout.bits.resize(std::size_t(stride) * (line + 1), 0);
    }
    layout.bitsOffset = 54;
    return BmpFileBytes(layout);
}

PictureFolder::PictureFolder() : path_(test_support::FreshTestFolder("sorane_pictures_"))
{
}

PictureFolder::~PictureFolder()
{
    // Taking an error code keeps a failed removal from throwing out of the destructor, which would
    // end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path PictureFolder::write(const std::string& name, const std::vector<unsigned char>& bytes) const
{
    // An existing file is replaced whole, and the temporary stream closes at the end of the
    // statement, so the bytes are written out before the path is returned.
    const auto file = path_ / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
}

void PictureFolder::remove(const std::string& name) const
{
    std::filesystem::remove(path_ / name);
}
