#!/usr/bin/env bash
# Installs what Lunavel needs from Debian 12's packages:
#   scripts/install-deps.sh run    what building and running the program needs
#                                  (scripts/run.sh)
#   scripts/install-deps.sh test   that, and what the tests, benchmarks, fuzz
#                                  targets and packaging checks need besides
#                                  (scripts/test.sh; the default)
# Safe to run any number of times: it does nothing when all is there. As root
# it runs apt-get itself; as anyone else it names what is missing and installs
# it through sudo, and where there is no sudo it prints the apt-get line to run
# as root and exits 1.
set -euo pipefail

set_name=${1:-test}
run_packages=(
    # build
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev libxcb1-dev libfontconfig-dev
    # fonts the window maps its Windows font names to (Cyrillic included)
    fonts-dejavu-core fonts-liberation2 fonts-urw-base35
)
test_packages=(
    # tests and benchmarks; Qt's private headers switch accessibility on inside a
    # test; a window manager and a Wayland compositor for the desktop tests
    libbenchmark-dev xvfb xauth xdotool x11-xkb-utils qt6-base-private-dev openbox weston qt6-wayland
    dbus-daemon at-spi2-core python3-pyatspi
    clang libclang-rt-14-dev clang-format
    # the Windows build of the Qt-free programs, and Wine to run its tests
    g++-mingw-w64-x86-64-posix wine64
    # desktop integration checks and packaging
    desktop-file-utils appstream binutils-mingw-w64-i686 dpkg-dev file python3 lintian man-db
)
case $set_name in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: scripts/install-deps.sh [run|test]" >&2
    exit 2
    ;;
esac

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
    if command -v sudo >/dev/null; then
        echo "install-deps: installing them with sudo apt-get (sudo may ask for your password)" >&2
        sudo bash "$0" "$set_name" && exit 0
    else
        echo "install-deps: there is no sudo here" >&2
    fi
    echo "install-deps: install them as root, then run this again:" >&2
    echo "    apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
