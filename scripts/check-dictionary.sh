#!/usr/bin/env bash
# Runs the dictionary content check over the whole source, in table order.
# Extra arguments go to the check, e.g. --only дк (faults of those letters only).
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(sed -n 's|^ *\(dictionary/[^ ]*\.jsonl\)$|data/\1|p' data/CMakeLists.txt)
# shellcheck disable=SC2086
exec /usr/bin/python3 tools/dictcheck/dictcheck.py "$@" $files
