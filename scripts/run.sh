#!/usr/bin/env bash
# Builds the programs of ソラネ in build/ if needed (not the tests) and starts
# the screen saver (sorane /s). Extra arguments go to sorane instead, for
# instance /c to configure it. Without a display it renders the saver headless
# and writes a picture of it; the settings need a display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh run

if [[ $# -eq 0 ]]; then set -- /s; fi
saver=false
case "${1,,}" in /s | -s | s) saver=true ;; esac
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" || "${SORANE_BACKEND:-}" == headless ]]; then
    headless=true
else
    headless=false
fi
if $headless && ! $saver; then
    echo "The settings (sorane $*) need a display, and there is none here." >&2
    echo "Run this on your desktop; ./scripts/run.sh alone makes a picture of the saver here." >&2
    exit 1
fi

echo "Building the programs in build/ ..."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORANE_BUILD_TESTS=OFF >/dev/null
cmake --build build --target sorane sorane-capture

if $headless; then
    out=${SORANE_PREVIEW:-$PWD/sorane-preview.png}
    echo "No display here: rendering the saver without one instead."
    exec build/sorane-capture --seconds 5 --out "$out"
fi
exec build/sorane "$@"
