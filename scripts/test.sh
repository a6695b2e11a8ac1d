#!/usr/bin/env bash
# Installs what is needed, builds everything twice (plain, and with
# AddressSanitizer + UndefinedBehaviorSanitizer) and runs all tests in both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
for preset in default asan; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
