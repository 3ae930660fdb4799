#!/usr/bin/env bash
# Builds ソラネ if needed and starts the screen saver (sorane /s). Without a
# display it renders the saver headless and writes a picture of it instead.
# Extra arguments go to sorane (for instance /c to configure it).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build >/dev/null

if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" || "${SORANE_BACKEND:-}" == headless ]]; then
    out=${SORANE_PREVIEW:-$PWD/sorane-preview.png}
    echo "No display here: rendering the saver without one instead."
    build/sorane-capture --seconds 5 --out "$out"
    exit 0
fi

if [[ $# -eq 0 ]]; then set -- /s; fi
exec build/sorane "$@"
