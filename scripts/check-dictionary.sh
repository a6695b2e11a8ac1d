#!/usr/bin/env bash
# Runs the dictionary content check (lunavel-dictcheck) over the whole source,
# in table order. Extra arguments go to the check, e.g. --only дк (the faults
# that involve those letters) or --quiet (no table of figures).
set -euo pipefail
cd "$(dirname "$0")/.."
check=build/tools/dictcheck/lunavel-dictcheck
if [ ! -x "$check" ]; then
    [ -f build/build.ninja ] || cmake --preset default >/dev/null
    cmake --build build --target lunavel-dictcheck >/dev/null
fi
files=$(sed -n 's|^ *\(dictionary/[^ ]*\.jsonl\)$|data/\1|p' data/CMakeLists.txt)
# shellcheck disable=SC2086
exec "$check" "$@" $files
