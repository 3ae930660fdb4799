#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz/ (clang, libFuzzer, the address and
# undefined-behaviour sanitizers) and runs one for SECONDS on its seeds,
# fuzz/corpus/TARGET/, and on what earlier runs found, build-fuzz/corpus/TARGET/.
# `all` runs every target in turn. A finding (a crash, a broken check, a leak,
# an input that takes over 10 s, a process over 512 MB or one allocation over
# 256 MB, as a saver should never need) ends the run nonzero and leaves the
# input in build-fuzz/findings/TARGET/; the command that replays it is printed.
# Usage: scripts/fuzz.sh TARGET|all SECONDS    (targets: the folders of fuzz/corpus/)
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t targets < <(ls fuzz/corpus)
usage() {
    echo "usage: $0 TARGET|all SECONDS   (TARGET: ${targets[*]})" >&2
    exit 2
}
[[ $# -eq 2 && $2 =~ ^[0-9]+$ ]] || usage
if [[ $1 == all ]]; then
    chosen=("${targets[@]}")
elif [[ " ${targets[*]} " == *" $1 "* ]]; then
    chosen=("$1")
else
    usage
fi
seconds=$2

scripts/deps.sh fuzz

build=build-fuzz
echo "Building the fuzz targets in $build/ ..."
cmake -S . -B "$build" -G Ninja -DSORANE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build"

# The sanitizer holds freed memory back (256 MB by default) to catch its use:
# 64 MB does that as well and leaves the memory limits below to the reader.
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=64
export UBSAN_OPTIONS=print_stacktrace=1
for target in "${chosen[@]}"; do
    mkdir -p "$build/corpus/$target" "$build/findings/$target"
    dict=()
    [[ -f fuzz/$target.dict ]] && dict=(-dict="fuzz/$target.dict")
    echo "Fuzzing $target for $seconds s ..."
    if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=512 -malloc_limit_mb=256 \
            -print_final_stats=1 -artifact_prefix="$build/findings/$target/" "${dict[@]}" \
            "$build/corpus/$target" "fuzz/corpus/$target" 2>"$build/findings/$target.log"; then
        tail -n 60 "$build/findings/$target.log" >&2
        echo "fuzz: $target found a fault; replay it with: $build/fuzz/fuzz_$target FILE," \
             "FILE from $build/findings/$target/ (the whole log: $build/findings/$target.log)" >&2
        exit 1
    fi
    grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$build/findings/$target.log" |
        sed "s/^stat::/fuzz: $target: /"
done
