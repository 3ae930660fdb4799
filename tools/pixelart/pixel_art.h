// Text pixel art: the reviewable source of the module's 16-colour pictures.
//
// A file is read line by line; blank lines and lines starting with '#' are
// skipped. Statements:
//   size W H               the picture's size in pixels (once)
//   key C NAME             character C draws palette colour NAME ("dark-red")
//   transparent C          character C is see-through: black in a bitmap,
//                          masked out in an icon; the picture starts with it
//                          when declared, otherwise it starts black
//   include FILE           reads FILE (relative to this file) in place
//   sprite NAME            the rows that follow, up to a line "end", form a
//                          named block; every row is as wide as the first
//   place NAME X Y [A=B..] paints the block with its top-left corner at
//                          (X, Y), drawing character A as B where given
// Mistakes are reported as "file:line: what is wrong".
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace pixelart {

struct Pixel {
    std::uint8_t colour = 0;  // palette index
    bool seeThrough = false;

    friend bool operator==(Pixel, Pixel) = default;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // row by row from the top

    const Pixel& At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

class ArtError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a pixel-art file and the files it includes; throws ArtError.
Picture ReadPixelArt(const std::filesystem::path& file);

}  // namespace pixelart
