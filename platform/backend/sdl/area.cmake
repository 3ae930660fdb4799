# The SDL backend talks to SDL2. With Xlib at hand it also ends the program
# cleanly when the X server goes.
target_link_libraries(${name} PUBLIC PkgConfig::SDL2)
pkg_check_modules(SORANE_X11 IMPORTED_TARGET x11)
if(SORANE_X11_FOUND)
  target_link_libraries(${name} PUBLIC PkgConfig::SORANE_X11)
  target_compile_definitions(${name} PRIVATE SORANE_HAVE_X11)
endif()
