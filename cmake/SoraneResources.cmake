# sorane_add_resources(TARGET <lib> RC <file> SYMBOL <name> [INCLUDE dirs...]
#                      [DEPENDS files...] [MODULE_NAME s] [DESCRIPTION s])
#
# A static library holding the module image that the resource compiler makes
# from the script: `extern const plat::ModuleImage <name>;`, declared in the
# header "<lib>.h" that the library puts on its users' include path. Files the
# script names are searched beside it and in the INCLUDE folders. MODULE_NAME
# and DESCRIPTION are UTF-8.
function(sorane_add_resources)
  cmake_parse_arguments(ARG "" "TARGET;RC;SYMBOL;MODULE_NAME;DESCRIPTION" "INCLUDE;DEPENDS" ${ARGN})
  foreach(required TARGET RC SYMBOL)
    if(NOT ARG_${required})
      message(FATAL_ERROR "sorane_add_resources: ${required} is needed")
    endif()
  endforeach()
  get_filename_component(script "${ARG_RC}" ABSOLUTE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}")
  set(source "${out}/${ARG_TARGET}.cpp")
  set(header "${out}/${ARG_TARGET}.h")
  set(args --symbol "${ARG_SYMBOL}" -o "${source}" --header "${header}" --depfile "${out}/${ARG_TARGET}.d")
  foreach(dir IN LISTS ARG_INCLUDE)
    list(APPEND args -I "${dir}")
  endforeach()
  if(DEFINED ARG_MODULE_NAME)
    list(APPEND args --module-name "${ARG_MODULE_NAME}")
  endif()
  if(DEFINED ARG_DESCRIPTION)
    list(APPEND args --description "${ARG_DESCRIPTION}")
  endif()
  set(depends "")
  foreach(file IN LISTS ARG_DEPENDS)
    get_filename_component(file "${file}" ABSOLUTE)
    list(APPEND depends "${file}")
  endforeach()
  file(MAKE_DIRECTORY "${out}")
  add_custom_command(
    OUTPUT "${source}" "${header}"
    COMMAND sorane_rc ${args} "${script}"
    DEPENDS sorane_rc "${script}" ${depends}
    DEPFILE "${out}/${ARG_TARGET}.d"
    COMMENT "Compiling resources ${ARG_RC}"
    VERBATIM)
  add_library(${ARG_TARGET} STATIC "${source}" "${header}")
  target_include_directories(${ARG_TARGET} PUBLIC "${out}" "${PROJECT_SOURCE_DIR}")
endfunction()
