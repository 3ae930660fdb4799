# The SDL backend talks to SDL2, and to the X server through Xlib: the screen
# hold, a clean end when the server goes, the direct put of a whole window and
# hack mode's window (with the shared-memory images of Xext). Xlib is required,
# not optional: on Wayland those parts see at run time that SDL's windows are
# no X windows and stand aside.
target_link_libraries(${name} PUBLIC PkgConfig::SDL2)
pkg_check_modules(SORANE_X11 REQUIRED IMPORTED_TARGET x11 xext)
target_link_libraries(${name} PUBLIC PkgConfig::SORANE_X11)
