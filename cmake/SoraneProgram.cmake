# The saver program, sorane. Its module definition, host/sorane.def, names the
# module and describes it: SORANE_MODULE_NAME and SORANE_MODULE_DESCRIPTION
# (UTF-8) carry both to the resource compiler, which puts them in the module
# image.
set(sorane_def "${PROJECT_SOURCE_DIR}/host/sorane.def")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${sorane_def}")
file(STRINGS "${sorane_def}" sorane_def_lines ENCODING UTF-8)
foreach(line IN LISTS sorane_def_lines)
  if(line MATCHES "^NAME[ \t]+([^ \t;]+)")
    set(SORANE_MODULE_NAME "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^DESCRIPTION[ \t]+'([^']*)'")
    set(SORANE_MODULE_DESCRIPTION "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT SORANE_MODULE_NAME OR NOT SORANE_MODULE_DESCRIPTION)
  message(FATAL_ERROR "${sorane_def} lacks its NAME or DESCRIPTION line")
endif()

add_executable(sorane "${PROJECT_SOURCE_DIR}/host/program/main.cpp")
target_link_libraries(sorane PRIVATE sorane_system sorane_resources sorane_platform)
