/*
 * Translates a key press in two steps: MapIgnoringCtrl finds the virtual key and text from the key
 * and the Shift, Caps Lock and Num Lock state, then MapKey drops the text if Ctrl is held.
 * Letters, digits and F1 to F12 are computed from their offset within a run of consecutive codes,
 * and other keys are looked up in three tables. A key found in none of them gets the default
 * MappedKey: kUnmappedKey and no text.
 */
#include "platform/backend/sdl/key_map.h"

#include "platform/virtual_keys.h"

namespace plat::sdl {
namespace {

// The US layout's punctuation keys: virtual key, unshifted and shifted character.
struct Punctuation {
    // The plain character is also what the key is recognised by, since SDL's keycode for such a
    // key is its unshifted character.
    char plain, shifted;
    int vk;
};
// A table laid out by hand.
// clang-format off
constexpr Punctuation kPunctuation[] = {
    {';', ':', VK_OEM_1},      {'=', '+', VK_OEM_PLUS},   {',', '<', VK_OEM_COMMA}, {'-', '_', VK_OEM_MINUS},
    {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},      {'`', '~', VK_OEM_3},     {'[', '{', VK_OEM_4},
    {'\\', '|', VK_OEM_5},     {']', '}', VK_OEM_6},      {'\'', '"', VK_OEM_7},
};
// clang-format on
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// Keys whose virtual key and text stay the same whatever Shift, Caps Lock or Num Lock say; an
// empty text means the key types nothing.
struct Fixed {
    SDL_Keycode key;
    int vk;
    const char* text;
};
// A table laid out by hand.
// clang-format off
constexpr Fixed kFixed[] = {
    {SDLK_RETURN, VK_RETURN, "\r"}, {SDLK_KP_ENTER, VK_RETURN, "\r"}, {SDLK_BACKSPACE, VK_BACK, "\b"},
    {SDLK_TAB, VK_TAB, "\t"},       {SDLK_ESCAPE, VK_ESCAPE, "\x1b"}, {SDLK_SPACE, VK_SPACE, " "},
    {SDLK_DELETE, VK_DELETE, ""},   {SDLK_INSERT, VK_INSERT, ""},     {SDLK_HOME, VK_HOME, ""},
    {SDLK_END, VK_END, ""},         {SDLK_PAGEUP, VK_PRIOR, ""},      {SDLK_PAGEDOWN, VK_NEXT, ""},
    {SDLK_LEFT, VK_LEFT, ""},       {SDLK_RIGHT, VK_RIGHT, ""},       {SDLK_UP, VK_UP, ""},
    {SDLK_DOWN, VK_DOWN, ""},       {SDLK_LSHIFT, VK_SHIFT, ""},      {SDLK_RSHIFT, VK_SHIFT, ""},
    {SDLK_LCTRL, VK_CONTROL, ""},   {SDLK_RCTRL, VK_CONTROL, ""},     {SDLK_LALT, VK_MENU, ""},
    {SDLK_RALT, VK_MENU, ""},       {SDLK_CAPSLOCK, VK_CAPITAL, ""},  {SDLK_PAUSE, VK_PAUSE, ""},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT, ""}, {SDLK_LGUI, VK_LWIN, ""},    {SDLK_RGUI, VK_RWIN, ""},
    {SDLK_APPLICATION, VK_APPS, ""}, {SDLK_NUMLOCKCLEAR, VK_NUMLOCK, ""}, {SDLK_SCROLLLOCK, VK_SCROLL, ""},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY, "*"}, {SDLK_KP_PLUS, VK_ADD, "+"}, {SDLK_KP_MINUS, VK_SUBTRACT, "-"},
    {SDLK_KP_DIVIDE, VK_DIVIDE, "/"},
};
// clang-format on

// Keypad keys: with Num Lock they type digits, without it they move.
struct Keypad {
    SDL_Keycode key;
    int digitVk;
    char digit;
    // Used with Num Lock off, and then without text. The 5 key has no movement, so its row holds
    // kUnmappedKey.
    int moveVk;
};
constexpr Keypad kKeypad[] = {
    {SDLK_KP_0, VK_NUMPAD0 + 0, '0', VK_INSERT},  {SDLK_KP_1, VK_NUMPAD0 + 1, '1', VK_END},
    {SDLK_KP_2, VK_NUMPAD0 + 2, '2', VK_DOWN},    {SDLK_KP_3, VK_NUMPAD0 + 3, '3', VK_NEXT},
    {SDLK_KP_4, VK_NUMPAD0 + 4, '4', VK_LEFT},    {SDLK_KP_5, VK_NUMPAD0 + 5, '5', kUnmappedKey},
    {SDLK_KP_6, VK_NUMPAD0 + 6, '6', VK_RIGHT},   {SDLK_KP_7, VK_NUMPAD0 + 7, '7', VK_HOME},
    {SDLK_KP_8, VK_NUMPAD0 + 8, '8', VK_UP},      {SDLK_KP_9, VK_NUMPAD0 + 9, '9', VK_PRIOR},
    {SDLK_KP_PERIOD, VK_DECIMAL, '.', VK_DELETE},
};

MappedKey Typed(int vk, char c) { return {vk, std::string(1, c)}; }

MappedKey MapIgnoringCtrl(SDL_Keycode key, Uint16 mod) {
    const bool shift = mod & KMOD_SHIFT;
    if (key >= SDLK_a && key <= SDLK_z) {
        // Caps Lock reverses Shift for letters alone, so with both active the letter is lower case
        // again.
        const bool upper = shift != bool(mod & KMOD_CAPS);
        const char c = char(key - SDLK_a + (upper ? 'A' : 'a'));
        // The virtual key is the capital's code in either case: SDLK_c gives 'A' + 2 = 'C', with
        // the text "c" or "C".
        return Typed('A' + (key - SDLK_a), c);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        const int n = key - SDLK_0;
        // Shift+4 keeps the virtual key '4' but types kShiftedDigits[4], which is '$'.
        return Typed('0' + n, shift ? kShiftedDigits[n] : char('0' + n));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) return {VK_F1 + (key - SDLK_F1), ""};
    for (const Punctuation& p : kPunctuation)
        if (key == SDL_Keycode(p.plain)) return Typed(p.vk, shift ? p.shifted : p.plain);
    for (const Fixed& f : kFixed)
        if (key == f.key) return {f.vk, f.text};
    for (const Keypad& k : kKeypad) {
        if (key != k.key) continue;
        // Shift plays no part here: keypad 7 is VK_NUMPAD0 + 7 with "7" under Num Lock, and
        // otherwise VK_HOME.
        if (mod & KMOD_NUM) return Typed(k.digitVk, k.digit);
        return {k.moveVk, ""};
    }
    return {};
}

}  // namespace

MappedKey MapKey(SDL_Keycode key, Uint16 mod) {
    MappedKey mapped = MapIgnoringCtrl(key, mod);
    // The virtual key stays, so Ctrl+C still arrives as 'C'.
    if (mod & KMOD_CTRL) mapped.text.clear();
    return mapped;
}

}  // namespace plat::sdl
