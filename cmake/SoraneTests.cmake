# What a test build needs beyond the programs, and the helper that makes a
# test program. Anything missing stops the configuration and names the Debian
# package that brings it: a test build never drops tests quietly.

# sorane_require(FOUND PACKAGE WHAT): stops unless FOUND is true.
function(sorane_require found package what)
  if(NOT found)
    message(FATAL_ERROR "${what} is missing: install the Debian package ${package} "
                        "(scripts/deps.sh test installs every test package), "
                        "or configure with -DSORANE_BUILD_TESTS=OFF to build only the programs.")
  endif()
endfunction()

find_package(GTest QUIET)
sorane_require("${GTest_FOUND}" libgtest-dev GoogleTest)
if(TARGET GTest::gmock)
  set(gmock_found TRUE)
endif()
sorane_require("${gmock_found}" libgmock-dev GoogleMock)
find_package(benchmark QUIET)
sorane_require("${benchmark_FOUND}" libbenchmark-dev "Google Benchmark")
find_package(Python3 QUIET COMPONENTS Interpreter)
sorane_require("${Python3_FOUND}" python3 "Python 3")

include(GoogleTest)

# sorane_test(NAME SOURCES ... LIBS ...): a GoogleTest program whose tests CTest
# runs, each with a time limit so that a hang fails instead of stalling the run.
# CTest takes GoogleTest's own names (NO_PRETTY_VALUES), so a parameterised
# case is listed by the name its suite gives it, not by a dump of its value.
function(sorane_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    SORANE_SHARED_DIR="${SORANE_SHARED_DIR}"
    SORANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SORANE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 60)
endfunction()
