#!/usr/bin/env bash
# Builds the web edition into build-web/ (index.html, page.js, page.css,
# sorane.js, sorane.wasm: a static page, nothing fetched from elsewhere) and
# serves it on http://127.0.0.1:8000/. The build trees stay in build-web/.obj/:
# one for this machine, whose tools make the resources, and emscripten's.
# Usage: scripts/web.sh [--build-only] [--port N]
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
port=8000
while [[ $# -gt 0 ]]; do
    case "$1" in
        --build-only) serve=0 ;;
        --port) port="${2:?--port wants a number}"; shift ;;
        *) echo "usage: $0 [--build-only] [--port N]" >&2; exit 2 ;;
    esac
    shift
done

scripts/deps.sh web
# Debian's emscripten finds its node modules here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
out="$PWD/build-web"
cmake -S . -B "$out/.obj/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$out/.obj/host" --target sorane_rc sorane_fontgen sorane_pixelart sorane_wavesynth
emcmake cmake -S . -B "$out/.obj/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSORANE_HOST_TOOLS="$out/.obj/host" -DSORANE_WEB_OUT="$out" >/dev/null
cmake --build "$out/.obj/wasm"
echo "The page is in build-web/: put its files (not .obj/) on any static web host."

if [[ $serve -eq 1 ]]; then
    echo "Serving it on http://127.0.0.1:$port/ (Ctrl+C ends)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi
