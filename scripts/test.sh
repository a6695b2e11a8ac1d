#!/usr/bin/env bash
# Installs what is needed, builds everything twice (plain, and with
# AddressSanitizer + UndefinedBehaviorSanitizer) and runs all tests in both;
# then, where Clang is installed, runs each fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
echo "== format"
bash scripts/check-format.sh
presets=(default asan)
if command -v clang++ >/dev/null; then
    presets+=(fuzz)
else
    echo "== no clang++: the fuzz targets only replay their seeds in the other builds"
fi
for preset in "${presets[@]}"; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
