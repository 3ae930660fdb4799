# Helpers for the folders' CMakeLists: a static library from the sources of one
# folder, and a test program run through CTest.
include(GoogleTest)
find_package(GTest REQUIRED)

# sorane_folder_library(NAME DIR [LIBS ...]): every .cpp directly in DIR.
function(sorane_folder_library name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# sorane_test(NAME SOURCES ... LIBS ...): a GoogleTest program whose tests CTest runs.
function(sorane_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    SORANE_SHARED_DIR="${SORANE_SHARED_DIR}"
    SORANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SORANE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
