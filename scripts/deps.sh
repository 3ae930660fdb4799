#!/usr/bin/env bash
# Makes sure the Debian packages that building, running and testing ソラネ
# need are installed: installs them when run as root, else prints the command.
# Usage: scripts/deps.sh [build|test]
set -euo pipefail

build_packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev unifont
                libgtest-dev libgmock-dev libbenchmark-dev)
test_packages=(imagemagick xvfb xdotool x11-utils)

wanted=("${build_packages[@]}")
if [[ "${1:-build}" == test ]]; then
    wanted+=("${test_packages[@]}")
fi

missing=()
for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
else
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "    sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
