/*
 * Picks the enlargement factor: a valid environment value wins, then a setting from 1 to 16, then
 * a guess from the monitor's size. Whichever source wins, MaxScale has the last word.
 */
#include "platform/program/display_scale.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/kernel/kernel.h"

namespace plat {
namespace {

constexpr int kLargestScale = 16;
constexpr int kMinLayerWidth = 320, kMinLayerHeight = 200;
constexpr int kComfortWidth = 1600, kComfortHeight = 1000;

}  // namespace

std::optional<int> ParseScale(const char* text) {
    if (!text) return std::nullopt;
    std::string_view s(text);
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    // Two characters are enough for 16 and keep the sum below from overflowing; "007" is refused
    // by its length.
    if (s.empty() || s.size() > 2) return std::nullopt;
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kLargestScale) return std::nullopt;
    return value;
}

int AutomaticScale(int monitorWidth, int monitorHeight) {
    // The tighter direction decides: 3840 x 2160 gives 2 and 2, so 2. A small monitor divides to 0
    // and is raised to 1.
    return std::max(1, std::min(monitorWidth / kComfortWidth, monitorHeight / kComfortHeight));
}

int MaxScale(int monitorWidth, int monitorHeight) {
    // For 1920 x 1080 the quotients are 6 and 5, so 5 is the limit.
    return std::clamp(std::min(monitorWidth / kMinLayerWidth, monitorHeight / kMinLayerHeight), 1, kLargestScale);
}

int ChooseScale(int monitorWidth, int monitorHeight) {
    std::optional<int> chosen;
    if (const char* env = std::getenv("SORANE_SCALE")) {
        chosen = ParseScale(env);
        if (!chosen)
            std::fprintf(stderr, "sorane: SORANE_SCALE=\"%s\" is not a whole number from 1 to 16; ignored\n", env);
    }
    if (!chosen) {
        const int setting = GetPrivateProfileInt("Display", "Scale", 0, "display.ini");
        // Zero or a number out of range leaves the choice to the monitor's size.
        if (setting >= 1 && setting <= kLargestScale) chosen = setting;
    }
    const int scale = chosen.value_or(AutomaticScale(monitorWidth, monitorHeight));
    return std::min(scale, MaxScale(monitorWidth, monitorHeight));
}

}  // namespace plat
