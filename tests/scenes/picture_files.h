// What the picture show's tests share: bitmap files made byte by byte, so
// that each can tell one lie, and a folder of them for the scene to show.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A bitmap file as its fields give it; bits offset 0 means right after the table.
struct BmpFileLayout {
    std::int32_t width = 4;
    std::int32_t height = 2;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t headerSize = 40;
    std::uint32_t sizeImage = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t bitsOffset = 0;
    std::vector<std::uint32_t> table;  // 0x00RRGGBB, written as blue, green, red, 0
    std::vector<std::uint32_t> masks;  // written straight after the header
    std::vector<unsigned char> gap;    // between the table and the bits
    std::vector<unsigned char> bits;
};

std::vector<unsigned char> BmpFileBytes(const BmpFileLayout& layout);

// A 24-bit bottom-up file whose pixel (x, y) is colour(x, y), 0x00RRGGBB.
std::vector<unsigned char> Rgb24File(int width, int height, std::uint32_t (*colour)(int x, int y));

// A fresh folder under the test's temporary directory, removed at the end.
class PictureFolder {
public:
    PictureFolder();
    ~PictureFolder();
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    std::filesystem::path write(const std::string& name, const std::vector<unsigned char>& bytes) const;
    void remove(const std::string& name) const;
    const std::filesystem::path& path() const { return path_; }
    // The folder as the settings hold it: its path with a separator at the end.
    std::string directory() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};
