#!/usr/bin/env bash
# Makes sure the Debian packages that ソラネ needs are installed: installs
# them when run as root (one line a step; apt's whole output goes to a log
# that is named if a step fails), else prints the command that installs them
# and stops.
# Usage: scripts/deps.sh [run|test|fuzz|package|web|webtest]
#   run   what building and running the programs needs (the default)
#   test  that, and what the tests and benchmarks need as well
#   fuzz  what building and running the fuzz targets needs (scripts/fuzz.sh)
#   package  what building the Debian package needs (scripts/package.sh)
#   web   what building the web edition needs (scripts/web.sh): run's, for the
#         build-time tools, and emscripten
#   webtest  that, and the browser and node (with npm) for its end-to-end test
set -euo pipefail

# What a build needs is the package's build dependencies, named once in
# debian/control: those marked <!nocheck> are the unit tests' (GoogleTest,
# Google Benchmark, ...). build-essential is implied there.
control_packages() {  # build | nocheck
    awk '/^[A-Za-z-]+:/ { on = sub(/^Build-Depends:/, "") } on' "$(dirname "$0")/../debian/control" |
        tr ',' '\n' | sed 's/([^)]*)//' | while read -r name profile; do
            [[ -z "$name" || "$name" == debhelper-compat ]] && continue
            case "$1:$profile" in build:) echo "$name" ;; nocheck:'<!nocheck>') echo "$name" ;; esac
        done
}
mapfile -t build_packages < <(control_packages build)
mapfile -t unit_test_packages < <(control_packages nocheck)
run_packages=(build-essential "${build_packages[@]}")
# The end-to-end tests drive real X servers, daemons and lockers.
test_packages=("${unit_test_packages[@]}" git xvfb xdotool libx11-dev libxfixes-dev clang-format desktop-file-utils man-db
               xscreensaver xscreensaver-data xscreensaver-data-extra xss-lock xsecurelock
               x11-xserver-utils x11-utils dbus-daemon libglib2.0-dev xserver-xorg-core xserver-xorg-video-dummy)
# clang with its libFuzzer and sanitizer run-times; llvm brings the symbolizer for readable reports.
fuzz_packages=(build-essential cmake ninja-build python3 clang libclang-rt-14-dev llvm)
# Building and checking the Debian package (scripts/package.sh).
package_packages=("${run_packages[@]}" "${unit_test_packages[@]}" debhelper devscripts lintian dpkg-dev git)
# The web edition (scripts/web.sh) and its end-to-end test (tests/web/run.sh).
web_packages=(emscripten)
webtest_packages=(chromium nodejs)  # nodejs brings npm

case "${1:-run}" in
    run) wanted=("${run_packages[@]}") ;;
    test) wanted=("${run_packages[@]}" "${test_packages[@]}") ;;
    fuzz) wanted=("${fuzz_packages[@]}") ;;
    package) wanted=("${package_packages[@]}") ;;
    web) wanted=("${run_packages[@]}" "${web_packages[@]}") ;;
    webtest) wanted=("${run_packages[@]}" "${web_packages[@]}" "${webtest_packages[@]}") ;;
    *) echo "usage: $0 [run|test|fuzz|package|web|webtest]" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

# Without a terminal to ask on: the X server's keyboard-configuration would
# stop the install at its "Keyboard layout" question.
install="DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them with sudo:" >&2
    echo "    sudo apt-get update && sudo $install" >&2
    echo "or, where there is no sudo, with the root password:" >&2
    echo "    su -c 'apt-get update && $install'" >&2
    echo "then run this again." >&2
    exit 1
fi

log=$(mktemp "${TMPDIR:-/tmp}/sorane-deps.XXXXXX.log")
# step WHAT COMMAND...: says WHAT, runs COMMAND into the log, and stops with
# the log's end and its name if COMMAND fails.
step() {
    echo "$1" >&2
    if ! "${@:2}" >>"$log" 2>&1; then
        tail -n 10 "$log" >&2
        echo "deps: that failed; apt's whole output is in $log" >&2
        exit 1
    fi
}
export DEBIAN_FRONTEND=noninteractive
step "Updating the package lists ..." apt-get update
step "Installing ${missing[*]} ..." \
    apt-get install -y --no-install-recommends "${missing[@]}"
rm -f "$log"
