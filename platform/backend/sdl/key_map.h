// SDL keys as the platform's virtual keys, and the ASCII character a key
// types on its own (so the window manager can make WM_CHAR from the key).
#pragma once

#include <SDL.h>

#include <string>

namespace plat::sdl {

// A key that has no virtual key of its own still wakes and is still a key.
inline constexpr int kUnmappedKey = 0xFF;

struct MappedKey {
    int vk = kUnmappedKey;
    std::string text;  // "" when the key types nothing, or is held with Ctrl
};

// `mod` is the SDL modifier state at the press (KMOD_SHIFT, KMOD_CAPS, KMOD_NUM...).
MappedKey MapKey(SDL_Keycode key, Uint16 mod);

}  // namespace plat::sdl
