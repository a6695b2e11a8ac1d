#!/usr/bin/env bash
# Installs what is needed, builds everything twice (plain, and with
# AddressSanitizer + UndefinedBehaviorSanitizer) and runs all tests in both;
# then, where Clang is installed, runs each fuzz target for a few seconds;
# then, where MinGW-w64 and Wine are installed, cross-builds the Qt-free
# programs for Windows and runs their tests under Wine (tests/wine/).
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

# The Windows tables are compiled by the native build's lunavel-dictc; the
# Windows one must write the same, and both builds then hold the same tables.
mingw=$(command -v x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++-win32 | head -n 1 || true)
wine=$(command -v wine64 /usr/lib/wine/wine64 wine | head -n 1 || true)
if [ -n "$mingw" ] && [ -n "$wine" ]; then
    echo "== windows build (MinGW-w64), tested under Wine"
    cmake --preset windows -DLUNAVEL_HOST_DICTC="$PWD/build/tools/dictc/lunavel-dictc" >/dev/null
    cmake --build --preset windows
    ctest --preset windows
    cmp build/dreambook/dreambook_tables.cpp build-windows/dreambook/dreambook_tables.cpp
else
    echo "== no MinGW-w64 or no Wine: the Windows build is left out"
fi
