// Which keys and mouse buttons are down, as the input events told.
#pragma once

namespace plat::user {

// A press that was not a repeat toggles the key (Caps Lock and the like).
void SetKeyDown(int key, bool down);
bool IsKeyDown(int key);
void ResetKeyState();

}  // namespace plat::user
