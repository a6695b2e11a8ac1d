#!/usr/bin/env bash
# Runs the fuzz targets for as long as asked, one after the other on one core:
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# SECONDS_PER_TARGET defaults to 60; the targets are cp1251, filter, search
# and source_reader (all when none is named). Builds the `fuzz` preset (Clang)
# first. New inputs are kept in build-fuzz/fuzz/corpus/<target>, so a later run
# goes on from there; an input that fails a check is saved in
# build-fuzz/fuzz/artifacts/ and the script exits 1. Each target's log is
# build-fuzz/fuzz/<target>.log; the runs per target are printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
    echo "usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [cp1251|filter|search|source_reader ...]" >&2
    exit 2
fi
shift $(($# > 0 ? 1 : 0))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(cp1251 filter search source_reader)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
dir=build-fuzz/fuzz
mkdir -p "$dir/artifacts"
status=0
summary=()
for t in "${targets[@]}"; do
    [ -x "$dir/fuzz_$t" ] || { echo "fuzz.sh: no fuzz target $t" >&2; exit 2; }
    mkdir -p "$dir/corpus/$t"
    options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$dir/artifacts/$t-")
    [ -f "fuzz/$t.dict" ] && options+=(-dict="fuzz/$t.dict")
    echo "== fuzz_$t for $seconds s"
    result=passed
    "$dir/fuzz_$t" "${options[@]}" "$dir/corpus/$t" "fuzz/corpus/$t" >"$dir/$t.log" 2>&1 || { result=FAILED; status=1; }
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/$t.log" | tail -n 1)
    summary+=("$(printf '%-14s %12s runs  %s' "$t" "${runs:-?}" "$result")")
done
printf '%s\n' "${summary[@]}"
exit $status
