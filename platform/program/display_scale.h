// The display scale: how many real pixels one pixel of the layer's screen
// takes across and down. It comes from the environment (SORANE_SCALE), else
// from the layer's own setting "display.ini" in the Windows directory
// ([Display] Scale=n, 0 or missing meaning automatic), else from the size of
// the primary monitor, which the backend reports; the backend is told the
// factor and shows the screen enlarged by it.
#pragma once

#include <optional>

namespace plat {

// A whole number from 1 to 16 written in decimal, blanks around it allowed.
std::optional<int> ParseScale(const char* text);

// 1 up to about 1600 x 1000 real pixels, 2 for a 4K monitor, and so on.
int AutomaticScale(int monitorWidth, int monitorHeight);

// The largest factor that still leaves the monitor at least 320 x 200 pixels
// of the layer's screen; a larger setting is cut down to it.
int MaxScale(int monitorWidth, int monitorHeight);

// The factor in force for a primary monitor of this size.
int ChooseScale(int monitorWidth, int monitorHeight);

}  // namespace plat
