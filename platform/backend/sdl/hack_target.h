// Where hack mode shows the layer's screen: in a window that a screen-saver
// daemon or locker made, on the root window, or in a preview window of our
// own (an ordinary resizable desktop window that closing ends).
#pragma once

#include <string>

namespace plat {

struct HackTarget {
    enum class Kind { Window, Root, Preview };
    Kind kind = Kind::Preview;
    unsigned long window = 0;  // Window: its X id
    std::string titleUtf8;     // Preview: its title
};

}  // namespace plat
