/*
 * Keeps one byte per key code, with a down bit and a toggle bit, which SetKeyDown writes and the
 * key state queries read. Codes outside 0 to 255 read as up.
 */
#include "platform/user/key_state.h"

#include <array>
#include <cstdint>

#include "platform/user/user.h"

namespace plat::user {

namespace {

constexpr std::uint8_t kDown = 0x80;
constexpr std::uint8_t kToggled = 0x01;

std::array<std::uint8_t, 256>& Keys() {
    static std::array<std::uint8_t, 256> keys{};
    return keys;
}

}  // namespace

void SetKeyDown(int key, bool down) {
    if (key < 0 || key > 255) return;
    std::uint8_t& k = Keys()[std::size_t(key)];
    // Tests the old down bit, so it must precede the update: press, repeat, release and press give
    // 0x81, 0x81, 0x01, 0x80.
    if (down && !(k & kDown)) k ^= kToggled;
    k = std::uint8_t(down ? (k | kDown) : (k & ~kDown));
}

bool IsKeyDown(int key) { return key >= 0 && key <= 255 && (Keys()[std::size_t(key)] & kDown); }

void ResetKeyState() { Keys() = {}; }

}  // namespace plat::user

int GetKeyState(int key) {
    if (key < 0 || key > 255) return 0;
    std::uint8_t k = plat::user::Keys()[std::size_t(key)];
    // The cast to short makes a held key negative: 0x8001 becomes -32767.
    return short((k & 0x80 ? 0x8000 : 0) | (k & 0x01));
}

short GetAsyncKeyState(int key) { return short(plat::user::IsKeyDown(key) ? 0x8000 : 0); }
