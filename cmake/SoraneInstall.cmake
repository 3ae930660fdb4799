# What `cmake --install BUILD [--prefix DIR]` puts in place: the programs, the
# crab icon at the icon theme's sizes, the settings' desktop entry, the
# hack's description for XScreenSaver (made from the scene catalogue) and the
# man pages, which carry the project's version. The README says how to
# uninstall (the install manifest).
include(GNUInstallDirs)
set(sorane_share "${PROJECT_SOURCE_DIR}/share")
set(sorane_made "${PROJECT_BINARY_DIR}/share")
file(MAKE_DIRECTORY "${sorane_made}")

set(SORANE_ICON_SIZES 16 22 24 32 48 64 128 256)
set(sorane_icons "")
foreach(size IN LISTS SORANE_ICON_SIZES)
  add_custom_command(OUTPUT "${sorane_made}/sorane-${size}.png"
    COMMAND sorane_iconpng "${PROJECT_SOURCE_DIR}/resources/art/crab.ico.txt" ${size}
            "${sorane_made}/sorane-${size}.png"
    DEPENDS sorane_iconpng "${PROJECT_SOURCE_DIR}/resources/art/crab.ico.txt"
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  list(APPEND sorane_icons "${sorane_made}/sorane-${size}.png")
  install(FILES "${sorane_made}/sorane-${size}.png" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME sorane.png)
endforeach()
add_custom_command(OUTPUT "${sorane_made}/sorane.xml"
  COMMAND sorane_hackconf "${sorane_made}/sorane.xml" "${PROJECT_VERSION}"
  DEPENDS sorane_hackconf
  COMMENT "Describing the hack for XScreenSaver"
  VERBATIM)
add_custom_target(sorane_share ALL DEPENDS ${sorane_icons} "${sorane_made}/sorane.xml")

install(TARGETS sorane sorane-capture RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${sorane_share}/sorane.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${sorane_made}/sorane.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/xscreensaver/config")
foreach(page sorane sorane-capture)
  configure_file("${sorane_share}/${page}.1.in" "${sorane_made}/${page}.1" @ONLY)
  install(FILES "${sorane_made}/${page}.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endforeach()
