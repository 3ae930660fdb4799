# Included by sorane_area for the text area: the system font is extracted
# from GNU Unifont (Debian package unifont) when the area is built.
set(SORANE_UNIFONT_HEX "/usr/share/unifont/unifont_jp.hex" CACHE FILEPATH "GNU Unifont's Japanese hex font")
if(NOT EXISTS "${SORANE_UNIFONT_HEX}")
  message(FATAL_ERROR "${SORANE_UNIFONT_HEX} is missing: install the Debian package unifont")
endif()
set(font_source "${CMAKE_CURRENT_BINARY_DIR}/text/system_font_data.cpp")
add_custom_command(
  OUTPUT "${font_source}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/text"
  COMMAND sorane_fontgen "${SORANE_UNIFONT_HEX}" "${font_source}"
  DEPENDS sorane_fontgen "${SORANE_UNIFONT_HEX}"
  COMMENT "Extracting the system font"
  VERBATIM)
target_sources(${name} PRIVATE "${font_source}")
