// Bringing the window manager back to its state at start, for tests that run
// one program after another in one process.
#pragma once

namespace plat::user {

// Destroys every window (each gets its WM_DESTROY), kills every timer,
// removes every hook, frees procedure instances and loaded icons, and forgets
// the queue, the classes, the key, focus, cursor and input-method state.
void ResetLayer();

}  // namespace plat::user
