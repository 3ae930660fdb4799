# The system itself: the module-wide values, host, settings, password and scene code in one static
# library over the layer.
file(GLOB sorane_system_sources CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/module/*.cpp"
  "${PROJECT_SOURCE_DIR}/host/*.cpp"
  "${PROJECT_SOURCE_DIR}/settings/*.cpp"
  "${PROJECT_SOURCE_DIR}/password/*.cpp"
  "${PROJECT_SOURCE_DIR}/scenes/*.cpp")
add_library(sorane_system STATIC ${sorane_system_sources})
target_include_directories(sorane_system PUBLIC "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}")
target_link_libraries(sorane_system PUBLIC sorane_platform)
