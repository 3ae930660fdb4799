# PNG files through libpng, JPEG files through libjpeg-turbo; in the browser,
# through its own decoders (browser_decode.cpp).
if(SORANE_WEB)
  get_target_property(srcs ${name} SOURCES)
  list(FILTER srcs EXCLUDE REGEX "/(png|jpeg)_decode\\.cpp$")
  set_property(TARGET ${name} PROPERTY SOURCES ${srcs})
else()
  target_link_libraries(${name} PUBLIC PNG::PNG JPEG::JPEG)
  get_target_property(srcs ${name} SOURCES)
  list(FILTER srcs EXCLUDE REGEX "/browser_decode\\.cpp$")
  set_property(TARGET ${name} PROPERTY SOURCES ${srcs})
endif()
