#!/usr/bin/env bash
# Builds the Debian package of ソラネ from a clean clone of the last commit
# (dpkg-buildpackage, which runs the unit tests; DEB_BUILD_OPTIONS=nocheck
# skips them), checks it with lintian and leaves it in build-deb/.
# Installs what it needs as scripts/deps.sh does: as root it installs, else it
# prints the command and stops.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh package

if [[ -n "$(git status --porcelain 2>/dev/null)" ]]; then
    echo "Note: the package is built from the last commit; uncommitted changes are not in it." >&2
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/sorane-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
git clone -q --no-local "$PWD" "$work/sorane"

log=$PWD/build-deb/build.log
mkdir -p build-deb
echo "Building the package (the full log: $log) ..."
if ! (cd "$work/sorane" && dpkg-buildpackage -us -uc -b) >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "The package build failed; the full log is $log" >&2
    exit 1
fi
rm -f build-deb/*.deb
mv "$work"/*.deb build-deb/
deb=$(ls build-deb/sorane_*.deb)

echo "Checking it with lintian ..."
# --fail-on error,warning: a warning fails too; overrides carry their reasons in debian/.
lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2)

echo "The package: $PWD/$deb"
echo "Install it with:"
echo "    sudo apt install ./$deb"
