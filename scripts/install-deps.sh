#!/usr/bin/env bash
# Installs everything Lunavel needs to build, run and test, from Debian 12's
# packages. Safe to run any number of times: it does nothing when all is there.
set -euo pipefail

packages=(
    # build
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev libfontconfig-dev
    # tests and benchmarks; Qt's private headers switch accessibility on inside a
    # test; a window manager and a Wayland compositor for the desktop tests
    libbenchmark-dev xvfb xauth xdotool x11-xkb-utils qt6-base-private-dev openbox weston qt6-wayland
    dbus-daemon at-spi2-core python3-pyatspi
    clang libclang-rt-14-dev clang-format
    # the Windows build of the Qt-free programs, and Wine to run its tests
    g++-mingw-w64-x86-64-posix wine64
    # fonts the window maps its Windows font names to (Cyrillic included)
    fonts-dejavu-core fonts-liberation2 fonts-urw-base35
    # desktop integration checks and packaging
    desktop-file-utils appstream binutils-mingw-w64-i686 dpkg-dev file python3 lintian man-db
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: these packages are missing: ${missing[*]}" >&2
    echo "install-deps: run as root (or through sudo) to install them" >&2
    exit 1
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
