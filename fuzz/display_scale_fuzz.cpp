// The display scale from the layer's own setting file, display.ini, which a
// user may edit by hand: any bytes give a factor from 1 to what leaves the
// monitor 320 x 200 pixels of screen, the file's when it says one from 1 to
// 16 (cut down to that most), else the automatic one.
//
// Input: the monitor's width and height (two bytes each, little-endian),
// then the bytes of display.ini.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/check.h"
#include "fuzz/input_file.h"
#include "platform/kernel/profile_text.h"
#include "platform/program/display_scale.h"
#include "platform/types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz::Check;
    if (size < 4) return 0;
    const int width = data[0] | data[1] << 8, height = data[2] | data[3] << 8;
    const char* path = fuzz::WriteInputFile("display.ini", data + 4, size - 4);
    if (!path) return 0;
    static const bool once = setenv("SORANE_WINDIR", fuzz::input_file::folder, 1) == 0 && unsetenv("SORANE_SCALE") == 0;
    Check(once, "the environment can be set");

    const int scale = plat::ChooseScale(width, height);
    const int largest = plat::MaxScale(width, height);
    Check(scale >= 1 && scale <= largest, "the factor leaves the monitor a screen");

    const plat::kernel::ProfileText file(std::string_view(reinterpret_cast<const char*>(data + 4), size - 4));
    const auto value = file.value("Display", "Scale");
    // Leading digits, wrapping at the width of the platform's UINT, as its profile reads do.
    UINT digits = 0;
    for (std::size_t i = 0; value && i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i)
        digits = UINT(digits * 10 + UINT((*value)[i] - '0'));
    const int setting = int(digits);
    const int wanted = setting >= 1 && setting <= 16 ? int(setting) : plat::AutomaticScale(width, height);
    Check(scale == (wanted < largest ? wanted : largest), "the file's factor, cut down, else the automatic one");
    return 0;
}
