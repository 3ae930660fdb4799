#!/usr/bin/env bash
# Builds ソラネ with its tests, under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test: the unit tests on the
# headless backend and the end-to-end tests under Xvfb servers of their own.
# It checks the sources' layout first (scripts/check-format.sh).
# SORANE_SANITIZE=0 builds without the sanitizers, in build-test/. Run by a
# user other than root, the few tests that need root skip (README.md names them).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test

# The layout of the sources first: it takes seconds, the build minutes.
scripts/check-format.sh

if [[ "${SORANE_SANITIZE:-1}" == 1 ]]; then
    build=build-asan sanitize=ON
else
    build=build-test sanitize=OFF
fi

echo "Building ソラネ and its tests in $build/ ..."
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORANE_SANITIZE=$sanitize \
      -DSORANE_BUILD_TESTS=ON >/dev/null
cmake --build "$build"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
if [[ $(id -u) -ne 0 ]]; then
    echo "Not run as root: the tests that need root skip (README.md, \"Quick start\", names them)."
fi
ctest --test-dir "$build" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
