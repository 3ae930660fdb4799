#include "picture_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/test_folder.h"

namespace {

void Put(std::vector<unsigned char>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back((unsigned char)(value >> (8 * i)));
}

}  // namespace

std::vector<unsigned char> BmpFileBytes(const BmpFileSpec& spec)
{
    std::vector<unsigned char> info;
    Put(info, spec.headerSize, 4);
    Put(info, std::uint32_t(spec.width), 4);
    Put(info, std::uint32_t(spec.height), 4);
    Put(info, 1, 2);
    Put(info, spec.bitCount, 2);
    Put(info, spec.compression, 4);
    Put(info, spec.sizeImage, 4);
    Put(info, 2835, 4);
    Put(info, 2835, 4);
    Put(info, spec.coloursUsed, 4);
    Put(info, 0, 4);
    info.resize(spec.headerSize, 0);
    for (std::uint32_t mask : spec.masks)
        Put(info, mask, 4);
    for (std::uint32_t colour : spec.table)
        Put(info, colour, 4);
    std::vector<unsigned char> file;
    Put(file, 0x4D42, 2);
    Put(file, std::uint32_t(14 + info.size() + spec.gap.size() + spec.bits.size()), 4);
    Put(file, 0, 4);
    Put(file, spec.bitsOffset, 4);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), spec.gap.begin(), spec.gap.end());
    file.insert(file.end(), spec.bits.begin(), spec.bits.end());
    return file;
}

std::vector<unsigned char> Rgb24File(int width, int height, std::uint32_t (*colour)(int x, int y))
{
    BmpFileSpec spec;
    spec.width = width;
    spec.height = height;
    const int stride = (width * 3 + 3) / 4 * 4;
    for (int line = 0; line < height; ++line) {
        for (int x = 0; x < width; ++x)
            Put(spec.bits, colour(x, height - 1 - line), 3);
        spec.bits.resize(std::size_t(stride) * (line + 1), 0);
    }
    spec.bitsOffset = 54;
    return BmpFileBytes(spec);
}

PictureFolder::PictureFolder() : path_(test_support::FreshTestFolder("sorane_pictures_"))
{
}

PictureFolder::~PictureFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path PictureFolder::write(const std::string& name, const std::vector<unsigned char>& bytes) const
{
    const auto file = path_ / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
}

void PictureFolder::remove(const std::string& name) const
{
    std::filesystem::remove(path_ / name);
}
