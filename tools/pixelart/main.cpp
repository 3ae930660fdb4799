// pixelart bmp|ico ART OUTPUT: turns a text pixel-art file into a 16-colour
// bitmap or icon file.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string_view>

#include "tools/pixelart/dib.h"
#include "tools/pixelart/pixel_art.h"

// Parses the art, encodes it wholly in memory and only then opens the output, so a mistake in the
// art leaves an existing output file as it was. Bad arguments exit with 2, failures to read or
// write with 1.
int main(int argc, char** argv) {
    const std::string_view kind = argc == 4 ? argv[1] : "";
    if (kind != "bmp" && kind != "ico") {
        std::cerr << "usage: pixelart bmp|ico ART OUTPUT\n";
        return 2;
    }
    try {
        const pixelart::Picture picture = pixelart::ReadPixelArt(argv[2]);
        const auto bytes = kind == "bmp" ? pixelart::EncodeBitmap(picture) : pixelart::EncodeIcon(picture);
        std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing lets one test catch a failed open, a failed write and buffered bytes that
        // cannot be stored.
        if (!out.flush()) {
            std::cerr << argv[3] << ": cannot be written\n";
            std::remove(argv[3]);
            return 1;
        }
    } catch (const pixelart::ArtError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
