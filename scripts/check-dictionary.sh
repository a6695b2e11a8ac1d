#!/usr/bin/env bash
# Runs the dictionary content check (lunavel-dictcheck) over the whole source,
# in table order, with the typed-query list data/typed_queries.txt where it
# exists. Extra arguments go to the check, e.g. --only дк (the faults that
# involve those letters) or --quiet (no figures). The exit status is the
# check's: 0 clean, 1 faults or an error (a report that could not be written
# included), 2 bad usage.
set -euo pipefail
cd "$(dirname "$0")/.."
check=build/tools/dictcheck/lunavel-dictcheck
if [ ! -x "$check" ]; then
    [ -f build/build.ninja ] || cmake --preset default >/dev/null
    cmake --build build --target lunavel-dictcheck >/dev/null
fi
files=$(sed -n 's|^ *\(dictionary/[^ ]*\.jsonl\)$|data/\1|p' data/CMakeLists.txt)
queries=()
[ -f data/typed_queries.txt ] && queries=(--queries data/typed_queries.txt)
# shellcheck disable=SC2086
exec "$check" "${queries[@]}" "$@" $files
