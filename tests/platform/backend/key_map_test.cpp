/*
 * Checks how an SDL key code and the modifiers held with it become a virtual key code and the text
 * the key types. MapKey is called directly with plain values, so no window or event is involved. A
 * table holds the cases where modifiers or the keypad matter, and a loop covers the runs of
 * letters and function keys.
 */
#include "platform/backend/sdl/key_map.h"

#include <gtest/gtest.h>

#include "platform/virtual_keys.h"

namespace plat::test {
namespace {

// An empty text means the key types nothing. A letter's vk is its capital's code, whatever the
// modifiers.
struct KeyCase {
    SDL_Keycode key;
    Uint16 mod;
    int vk;
    const char* text;
};

constexpr Uint16 kNone = KMOD_NONE;

TEST(KeyMap, VirtualKeysAndTypedText) {
    // Shift and caps lock cancel out, so q with both types "q". Ctrl leaves a letter without text,
    // Alt does not. Keypad digits depend on num lock: 5 with it types "5", 7 without it is
    // VK_HOME.
    const KeyCase cases[] = {
        {SDLK_a, kNone, 'A', "a"},
        {SDLK_z, KMOD_LSHIFT, 'Z', "Z"},
        {SDLK_q, KMOD_CAPS, 'Q', "Q"},
        {SDLK_q, Uint16(KMOD_CAPS | KMOD_RSHIFT), 'Q', "q"},
        {SDLK_a, KMOD_LCTRL, 'A', ""},
        {SDLK_x, KMOD_LALT, 'X', "x"},
        {SDLK_0, kNone, '0', "0"},
        {SDLK_9, KMOD_SHIFT, '9', "("},
        {SDLK_2, KMOD_SHIFT, '2', "@"},
        {SDLK_SEMICOLON, kNone, 0xBA, ";"},
        {SDLK_SLASH, KMOD_SHIFT, 0xBF, "?"},
        {SDLK_QUOTE, KMOD_SHIFT, 0xDE, "\""},
        {SDLK_RETURN, kNone, VK_RETURN, "\r"},
        {SDLK_KP_ENTER, kNone, VK_RETURN, "\r"},
        {SDLK_BACKSPACE, kNone, VK_BACK, "\b"},
        {SDLK_TAB, KMOD_SHIFT, VK_TAB, "\t"},
        {SDLK_ESCAPE, kNone, VK_ESCAPE, "\x1b"},
        {SDLK_SPACE, kNone, VK_SPACE, " "},
        {SDLK_DELETE, kNone, VK_DELETE, ""},
        {SDLK_F1, kNone, VK_F1, ""},
        {SDLK_F4, KMOD_LALT, VK_F4, ""},
        {SDLK_F10, kNone, VK_F10, ""},
        {SDLK_F12, kNone, VK_F12, ""},
        {SDLK_LEFT, kNone, VK_LEFT, ""},
        {SDLK_DOWN, kNone, VK_DOWN, ""},
        {SDLK_HOME, kNone, VK_HOME, ""},
        {SDLK_END, kNone, VK_END, ""},
        {SDLK_PAGEUP, kNone, VK_PRIOR, ""},
        {SDLK_LSHIFT, KMOD_LSHIFT, VK_SHIFT, ""},
        {SDLK_RCTRL, KMOD_RCTRL, VK_CONTROL, ""},
        {SDLK_LALT, KMOD_LALT, VK_MENU, ""},
        {SDLK_KP_5, KMOD_NUM, 0x65, "5"},
        {SDLK_KP_7, kNone, VK_HOME, ""},
        {SDLK_KP_PERIOD, kNone, VK_DELETE, ""},
        {SDLK_KP_PLUS, kNone, 0x6B, "+"},
        {SDLK_VOLUMEUP, kNone, sdl::kUnmappedKey, ""},
    };
    for (const KeyCase& c : cases) {
        const sdl::MappedKey m = sdl::MapKey(c.key, c.mod);
        EXPECT_EQ(m.vk, c.vk) << SDL_GetKeyName(c.key) << " mod " << c.mod;
        EXPECT_EQ(m.text, c.text) << SDL_GetKeyName(c.key) << " mod " << c.mod;
    }
}

TEST(KeyMap, EveryLetterAndFunctionKeyHasItsOwnCode) {
    // Adding i works because letters and F1 to F12 have consecutive codes on both sides.
    for (int i = 0; i < 26; ++i) EXPECT_EQ(sdl::MapKey(SDLK_a + i, kNone).vk, 'A' + i);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(sdl::MapKey(SDLK_F1 + i, kNone).vk, VK_F1 + i);
}

}  // namespace
}  // namespace plat::test
