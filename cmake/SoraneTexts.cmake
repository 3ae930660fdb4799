# The program's texts are CP932 whatever the compiler: tools/cp932 writes a
# copy of each source whose literals hold characters beyond ASCII, with those
# characters as their CP932 bytes in escapes, into cp932/ of the build, and
# every target compiles the copies in place of the originals (headers are
# found there first). GCC's -fexec-charset=CP932 would do the same for GCC
# alone; one way for every compiler keeps the desktop's tests on the bytes the
# browser's build stores.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(SORANE_TEXTS_DIR "${PROJECT_BINARY_DIR}/cp932")
set(sorane_texts_tool "${PROJECT_SOURCE_DIR}/tools/cp932/cp932lit.py")
set(sorane_text_dirs host settings password scenes module platform tools tests bench fuzz)
execute_process(
  COMMAND "${Python3_EXECUTABLE}" "${sorane_texts_tool}" list "${PROJECT_SOURCE_DIR}" ${sorane_text_dirs}
  OUTPUT_VARIABLE sorane_texts OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tools/cp932 could not read the sources' texts")
endif()
string(REPLACE "\n" ";" sorane_texts "${sorane_texts}")
set(sorane_texts_list "${SORANE_TEXTS_DIR}/sources.txt")
string(REPLACE ";" "\n" listed "${sorane_texts}")
file(WRITE "${sorane_texts_list}" "${listed}\n")
# Touched by the check when the list is out of date, so the next build configures again.
set(sorane_texts_stamp "${SORANE_TEXTS_DIR}/configure.stamp")
if(NOT EXISTS "${sorane_texts_stamp}")
  file(TOUCH "${sorane_texts_stamp}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${sorane_texts_stamp}" "${sorane_texts_tool}")

set(globs "")
foreach(dir IN LISTS sorane_text_dirs)
  list(APPEND globs "${PROJECT_SOURCE_DIR}/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/${dir}/*.h")
endforeach()
file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${globs})
add_custom_command(
  OUTPUT "${SORANE_TEXTS_DIR}/checked.stamp"
  COMMAND "${Python3_EXECUTABLE}" "${sorane_texts_tool}" check "${PROJECT_SOURCE_DIR}" "${sorane_texts_list}"
          "${sorane_texts_stamp}" ${sorane_text_dirs}
  COMMAND "${CMAKE_COMMAND}" -E touch "${SORANE_TEXTS_DIR}/checked.stamp"
  DEPENDS ${all_sources} "${sorane_texts_tool}" "${sorane_texts_list}"
  COMMENT "Checking which sources hold texts beyond ASCII"
  VERBATIM)
set(outputs "${SORANE_TEXTS_DIR}/checked.stamp")
foreach(rel IN LISTS sorane_texts)
  add_custom_command(
    OUTPUT "${SORANE_TEXTS_DIR}/${rel}"
    COMMAND "${Python3_EXECUTABLE}" "${sorane_texts_tool}" escape "${PROJECT_SOURCE_DIR}" "${SORANE_TEXTS_DIR}" "${rel}"
    DEPENDS "${PROJECT_SOURCE_DIR}/${rel}" "${sorane_texts_tool}" "${PROJECT_SOURCE_DIR}/tools/cp932/glibc_iconv.py"
    COMMENT "Storing the texts of ${rel} as CP932"
    VERBATIM)
  list(APPEND outputs "${SORANE_TEXTS_DIR}/${rel}")
endforeach()
add_custom_target(sorane_texts DEPENDS ${outputs})
include_directories(BEFORE "${SORANE_TEXTS_DIR}")

# Called once every target is defined: each compiles the escaped copies, but
# for a source marked SORANE_UTF8_TEXTS (its texts are the host's, UTF-8).
function(sorane_use_escaped_texts)
  set(pending "${PROJECT_SOURCE_DIR}")
  while(pending)
    list(POP_FRONT pending dir)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subdirs})
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      get_target_property(sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      set(replaced "")
      foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE absolute)
        cmake_path(RELATIVE_PATH absolute BASE_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE rel)
        get_source_file_property(utf8 "${absolute}" DIRECTORY "${source_dir}" SORANE_UTF8_TEXTS)
        if(rel IN_LIST sorane_texts AND NOT utf8)
          list(APPEND replaced "${SORANE_TEXTS_DIR}/${rel}")
        else()
          list(APPEND replaced "${source}")
        endif()
      endforeach()
      set_property(TARGET ${target} PROPERTY SOURCES ${replaced})
      add_dependencies(${target} sorane_texts)
    endforeach()
  endwhile()
endfunction()
