# sorane_cp932_tables(TARGET): TARGET gets the CP932 tables that
# platform/kernel/codepage.cpp reads, made from the build machine's iconv.
function(sorane_cp932_tables target)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(tool "${PROJECT_SOURCE_DIR}/tools/cp932/cp932tables.py")
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_cp932_tables.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND "${Python3_EXECUTABLE}" "${tool}" "${out}"
    DEPENDS "${tool}" "${PROJECT_SOURCE_DIR}/tools/cp932/glibc_iconv.py"
    COMMENT "Making the CP932 tables from iconv"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()
