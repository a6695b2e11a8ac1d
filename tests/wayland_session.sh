#!/usr/bin/env bash
# Runs a command as the client of a private Wayland compositor: Debian's
# weston, inside the X server this script runs under (xvfb-run), from which it
# takes its keyboard: layouts us and ru, with us active. The command gets the
# toolkit's Wayland platform, a runtime folder of its own, and the X display
# too, so that xdotool can type on the compositor's keyboard.
#   wayland_session.sh PLATFORM-PLUGIN-FOLDER COMMAND [ARGUMENTS...]
# Exits 77 (skipped) when weston or the toolkit's Wayland platform is missing.
set -euo pipefail
plugins=$1
shift
if ! command -v weston >/dev/null; then
    echo "wayland session: weston is not installed (scripts/install-deps.sh installs it)"
    exit 77
fi
if ! compgen -G "$plugins/libqwayland-*.so" >/dev/null; then
    echo "wayland session: no Wayland platform in $plugins (package qt6-wayland)"
    exit 77
fi
runtime=$(mktemp -d "${TMPDIR:-/tmp}/lunavel-wayland.XXXXXX")
chmod 700 "$runtime"
weston_pid=
cleanup() {
    if [ -n "$weston_pid" ]; then
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap cleanup EXIT

setxkbmap -layout us,ru
XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --shell=kiosk-shell.so --no-config --use-pixman \
    --socket=wayland-test --idle-time=0 --log="$runtime/weston.log" &
weston_pid=$!
# Its socket, then its window on the X server, which gets the X keyboard.
for _ in $(seq 300); do
    [ -S "$runtime/wayland-test" ] && break
    kill -0 "$weston_pid" 2>/dev/null || { cat "$runtime/weston.log" >&2; exit 1; }
    sleep 0.1
done
[ -S "$runtime/wayland-test" ] || { echo "wayland session: weston did not start" >&2; exit 1; }
window=$(timeout 30 xdotool search --sync --class weston | head -n 1)
xdotool windowfocus --sync "$window"

XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland "$@"
