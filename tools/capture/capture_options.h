// The command line of sorane-capture.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace capture {

struct Options {
    std::string sceneName;   // CP932, as the profile stores it; empty: the saver's default
    int balloonSpeed = 0;    // 1 slow, 2 normal, 3 fast; 0: the saver's default
    std::string pictureDir;  // CP932, ending in a separator; empty: the saver's default
    std::uint32_t milliseconds = 5000;
    int width = 1280;
    int height = 720;
    std::string outPath;
    bool help = false;  // --help: the usage, and nothing else
};

// Which options there are, and the scenes' short names.
std::string Usage();

// The options, or nullopt with the reason in `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace capture
