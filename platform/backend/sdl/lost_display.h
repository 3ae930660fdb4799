// The X server going away mid-run. Xlib's own answer is exit(), whose clean-up
// then waits forever on the dead connection; we end the process at once instead.
#pragma once

namespace plat::sdl {

// The exit code then; the same as for a program that cannot start.
inline constexpr int kDisplayLostExit = 2;

// When SDL runs on X11: a lost connection prints a line on standard error
// and ends the process with kDisplayLostExit. Elsewhere it does nothing.
void EndCleanlyWhenTheDisplayGoes();

// The same for every Xlib connection of the process, SDL's or not.
void EndCleanlyWhenXGoes();

// For SDL on X11, to be called before SDL starts: SDL wakes its waiting
// loop by a message that a connection of its own sends to the newest window,
// which may have been destroyed meanwhile (a dropped list, a message box).
// The server's BadWindow for that message is no fault of the program and no
// longer ends it; every other X error goes on to the handler there was.
void ForgiveStaleWakeups();

}  // namespace plat::sdl
