// The X server going away mid-run. Xlib's own answer is exit(), whose clean-up
// then waits forever on the dead connection; we end the process at once instead.
#pragma once

namespace plat::sdl {

// The exit code then; the same as for a program that cannot start.
inline constexpr int kDisplayLostExit = 2;

// When SDL runs on X11: a lost connection prints a line on standard error
// and ends the process with kDisplayLostExit. Elsewhere it does nothing.
void EndCleanlyWhenTheDisplayGoes();

}  // namespace plat::sdl
