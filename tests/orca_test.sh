#!/usr/bin/env bash
# The program heard through Orca (tests/orca_test.py): its own X server,
# window manager and Orca inside a private session bus, which ends with it.
#   tests/orca_test.sh [BUILD_DIR] [--transcript FILE] [--keep-log FILE]
# Needs the program and its 50,000-keyword build:
#   cmake --build build -j2 --target lunavel lunavel_50000
# and, from Debian: orca speech-dispatcher speech-dispatcher-espeak-ng
# espeak-ng at-spi2-core python3-pyatspi xvfb openbox xdotool x11-xkb-utils
# dbus-daemon locales. Exit 77 when any of it is missing. About a minute.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$here/../build
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
    build=$1
    shift
fi
program=$build/app/lunavel
large=$build/bench/lunavel_50000
missing=()
for tool in orca speech-dispatcher espeak-ng Xvfb openbox xdotool setxkbmap dbus-run-session localedef; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
[ -e /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] || missing+=(speech-dispatcher-espeak-ng)
if [ ${#missing[@]} -gt 0 ]; then
    echo "orca test: not installed: ${missing[*]}" >&2
    exit 77
fi
for p in "$program" "$large"; do
    if [ ! -x "$p" ]; then
        echo "orca test: $p is not built: cmake --build $build -j2 --target lunavel lunavel_50000" >&2
        exit 77
    fi
done
exec dbus-run-session -- /usr/bin/python3 "$here/orca_test.py" --program "$program" --large-program "$large" "$@"
