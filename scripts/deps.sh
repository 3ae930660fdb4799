#!/usr/bin/env bash
# Makes sure the Debian packages that ソラネ needs are installed: installs
# them when run as root, else prints the command that installs them and stops.
# Usage: scripts/deps.sh [run|test|fuzz|web|webtest]
#   run   what building and running the programs needs (the default)
#   test  that, and what the tests and benchmarks need as well
#   fuzz  what building and running the fuzz targets needs (scripts/fuzz.sh)
#   web   what building the web edition needs (scripts/web.sh): run's, for the
#         build-time tools, and emscripten
#   webtest  that, and the browser and node (with npm) for its end-to-end test
set -euo pipefail

run_packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev libjpeg62-turbo-dev libx11-dev libxext-dev unifont)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev python3 imagemagick xvfb xdotool
               libx11-dev libxfixes-dev clang-format desktop-file-utils man-db
               xscreensaver xscreensaver-data xscreensaver-data-extra xss-lock xsecurelock
               x11-xserver-utils x11-utils dbus-daemon libglib2.0-dev xserver-xorg-core xserver-xorg-video-dummy)
# clang with its libFuzzer and sanitizer run-times; llvm brings the symbolizer for readable reports.
fuzz_packages=(build-essential cmake ninja-build clang libclang-rt-14-dev llvm)
web_packages=(python3 emscripten)
webtest_packages=(chromium nodejs)  # nodejs brings npm

case "${1:-run}" in
    run) wanted=("${run_packages[@]}") ;;
    test) wanted=("${run_packages[@]}" "${test_packages[@]}") ;;
    fuzz) wanted=("${fuzz_packages[@]}") ;;
    web) wanted=("${run_packages[@]}" "${web_packages[@]}") ;;
    webtest) wanted=("${run_packages[@]}" "${web_packages[@]}" "${webtest_packages[@]}") ;;
    *) echo "usage: $0 [run|test|fuzz|web|webtest]" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

install="apt-get install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
else
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them with sudo:" >&2
    echo "    sudo apt-get update && sudo $install" >&2
    echo "or, where there is no sudo, with the root password:" >&2
    echo "    su -c 'apt-get update && $install'" >&2
    echo "then run this again." >&2
    exit 1
fi
