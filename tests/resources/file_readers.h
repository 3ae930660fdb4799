// Readers of the file formats the art tools write, made independently of the
// tools so that the tests check the files as a loader would see them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace art_test {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);

struct Dib {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> colourTable;  // 0xRRGGBB
    std::vector<std::uint8_t> indices;       // row by row from the top
    std::vector<bool> mask;                  // icons only: set = see-through

    std::uint8_t At(int x, int y) const { return indices[static_cast<std::size_t>(y * width + x)]; }
    bool MaskAt(int x, int y) const { return mask[static_cast<std::size_t>(y * width + x)]; }
};

// A .bmp file of 4 bits per pixel; nothing when any header or size is wrong.
std::optional<Dib> DecodeBitmapFile(const std::vector<std::uint8_t>& bytes);
// An .ico file holding one 4-bit image and its mask; nothing when malformed.
std::optional<Dib> DecodeIconFile(const std::vector<std::uint8_t>& bytes);

struct Wave {
    int rate = 0;
    int bits = 0;
    std::vector<double> samples;  // -1 to 1
};

// A RIFF/WAVE file of mono 8- or 16-bit PCM; nothing when malformed.
std::optional<Wave> DecodeWaveFile(const std::vector<std::uint8_t>& bytes);

}  // namespace art_test
