# The SDL backend talks to SDL2, and to the X server through Xlib: the screen
# hold, a clean end when the server goes, and hack mode's window (with the
# shared-memory images of Xext).
target_link_libraries(${name} PUBLIC PkgConfig::SDL2)
pkg_check_modules(SORANE_X11 REQUIRED IMPORTED_TARGET x11 xext)
target_link_libraries(${name} PUBLIC PkgConfig::SORANE_X11)
target_compile_definitions(${name} PRIVATE SORANE_HAVE_X11)
