#!/usr/bin/env bash
# Checks the layout of the tracked C++ sources against the two styles: the
# root .clang-format (the layer, tools, tests and benchmarks) and
# .clang-format-classic, which the system's folders link as their
# .clang-format. Names every file that differs and ends nonzero if any does.
# Without arguments every tracked .cpp and .h is checked (generated sources
# live in build folders, so none of them is tracked); with paths, only the
# tracked files under them. In a tree without its repository (an export, a
# tarball) the sources are every .cpp and .h outside the build folders.
# CLANG_FORMAT names another binary; the styles are written for clang-format 14.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
    echo "check-format: $clang_format not found (Debian: apt-get install clang-format)" >&2
    exit 2
fi

sources() {
    if [[ $(git rev-parse --show-toplevel 2>/dev/null) == "$PWD" ]]; then
        git ls-files -- "$@"
    else
        find "$@" -type f | sed 's|^\./||' | grep -Ev '^(build[^/]*|out)/'
    fi
}
mapfile -t files < <(sources "${@:-.}" | grep -E '\.(cpp|h)$' || true)
if ((${#files[@]} == 0)); then
    echo "check-format: no C++ sources to check" >&2
    exit 2
fi

export clang_format
mapfile -t differ < <(printf '%s\0' "${files[@]}" |
    xargs -0 -n 16 -P "$(nproc)" bash -c \
        'for f; do "$clang_format" --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' _ |
    sort)

if ((${#differ[@]} == 0)); then
    echo "check-format: ${#files[@]} files, all formatted"
    exit 0
fi
printf '%s\n' "${differ[@]}"
echo "check-format: ${#differ[@]} of ${#files[@]} files differ from their style" \
    "(see the changes with: $clang_format --dry-run FILE; apply them with: $clang_format -i FILE)" >&2
exit 1
