#!/usr/bin/env bash
# Builds ソラネ if needed and starts the screen saver (sorane /s). Without a
# display it renders the saver headless and writes a picture of it instead.
# Extra arguments go to sorane (for instance /c to configure it).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build >/dev/null

if [[ ! -x build/sorane ]]; then
    echo "The layer is built, but the saver program itself (build/sorane) is not part of this version yet." >&2
    echo "Run scripts/test.sh to see what works so far." >&2
    exit 2
fi

if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" || "${SORANE_BACKEND:-}" == headless ]]; then
    out=${SORANE_PREVIEW:-$PWD/sorane-preview.png}
    build/sorane-capture --seconds 5 --out "$out"
    echo "No display here: wrote a picture of the running saver to $out"
    exit 0
fi

if [[ $# -eq 0 ]]; then set -- /s; fi
exec build/sorane "$@"
