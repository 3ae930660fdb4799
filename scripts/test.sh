#!/usr/bin/env bash
# Builds ソラネ with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test: the unit tests on the headless backend and the end-to-end tests
# under Xvfb (started by the tests themselves when there is no display).
# SORANE_SANITIZE=0 builds without the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test

sanitize=${SORANE_SANITIZE:-1}
if [[ "$sanitize" == 1 ]]; then build=build-asan; else build=build-test; fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORANE_SANITIZE=$([[ $sanitize == 1 ]] && echo ON || echo OFF) >/dev/null
cmake --build "$build"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
