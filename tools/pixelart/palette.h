// The sixteen colours of the classic VGA palette, in their usual order, as
// every 16-colour picture of the module uses them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pixelart {

struct PaletteColour {
    std::string_view name;  // as the art files name it, e.g. "dark-yellow"
    std::uint8_t red, green, blue;
};

inline constexpr std::array<PaletteColour, 16> kPalette{{
    {"black", 0x00, 0x00, 0x00},
    {"dark-red", 0x80, 0x00, 0x00},
    {"dark-green", 0x00, 0x80, 0x00},
    {"dark-yellow", 0x80, 0x80, 0x00},
    {"dark-blue", 0x00, 0x00, 0x80},
    {"dark-magenta", 0x80, 0x00, 0x80},
    {"dark-cyan", 0x00, 0x80, 0x80},
    {"light-grey", 0xC0, 0xC0, 0xC0},
    {"dark-grey", 0x80, 0x80, 0x80},
    {"red", 0xFF, 0x00, 0x00},
    {"green", 0x00, 0xFF, 0x00},
    {"yellow", 0xFF, 0xFF, 0x00},
    {"blue", 0x00, 0x00, 0xFF},
    {"magenta", 0xFF, 0x00, 0xFF},
    {"cyan", 0x00, 0xFF, 0xFF},
    {"white", 0xFF, 0xFF, 0xFF},
}};

// The palette index of a colour name; nothing for a name not in the palette.
inline std::optional<std::uint8_t> PaletteIndexOf(std::string_view name) {
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
        if (kPalette[i].name == name) return static_cast<std::uint8_t>(i);
    }
    return std::nullopt;
}

}  // namespace pixelart
