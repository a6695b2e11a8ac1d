#!/usr/bin/env bash
# The real program, started the way a user starts it, writes nothing and
# leaves nothing behind. Run under Xvfb (xvfb-run) inside a private session
# bus (dbus-run-session):
#   program_test.sh LUNAVEL LUNAVEL-PROBE
# With an empty temporary home and XDG folders it is driven through the
# filter, the search, copying from the view and the about window with
# xdotool, closed from its menu, and the folders must still be empty. A second
# run has no session bus at all: the program must not start a bus of its own.
set -euo pipefail
program=$1
probe=$2
root=$(mktemp -d "${TMPDIR:-/tmp}/lunavel-program-test.XXXXXX")
pid=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
    rm -rf "$root"
}
trap cleanup EXIT
fail() {
    echo "program test: $*" >&2
    exit 1
}

folders=(home config cache data state runtime)
for f in "${folders[@]}"; do mkdir -m 700 "$root/$f"; done
user_env=(HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache"
          XDG_DATA_HOME="$root/data" XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/runtime")
# Every process started for the program inherits this home: that is how the
# test tells its own processes from those of other users and jobs.
marker="HOME=$root/home"
ours() {
    local p
    for p in $(pgrep -x "$1" || true); do
        tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "$marker" && echo "$p"
    done
    return 0
}

# Starts the program (extra `env` arguments first) and waits for its window.
start() {
    env "$@" "${user_env[@]}" "$program" &
    pid=$!
    win=$(timeout 30 xdotool search --sync --onlyvisible --name '^СОННИК Lunavel' | head -n 1) ||
        fail "the main window did not appear"
    xdotool windowfocus --sync "$win"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    menu=$((HEIGHT - 546)) # the client area is 546 pixels high, under the menu bar
    # xdotool types a Cyrillic letter by mapping it to a spare key for a
    # moment; a program still busy starting up may read that key after the
    # mapping is undone. Let it settle first.
    sleep 0.5
}
# A left click at a point of the client area (below the menu bar).
click() { xdotool mousemove --window "$win" "$1" $(($2 + menu)) click 1; sleep 0.3; }
type_text() { xdotool type --delay 40 "$1"; sleep 0.5; }
# The main menu's item N (1: «О нас...», 2: «Выход»), by the keyboard.
menu_item() {
    xdotool windowfocus --sync "$win"
    xdotool mousemove --window "$win" 30 $((menu / 2)) click 1
    sleep 0.5
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
}
# Chooses the first keyword of the list, copies the view, asks the probe.
copy_first_and_check() {
    local i
    for i in $(seq 20); do
        click 60 57            # the first row of the result list
        click 300 300          # into the view
        xdotool key ctrl+a ctrl+c
        sleep 0.2
        if "$probe" clipboard "$1" "$2"; then return 0; fi
        sleep 0.5
    done
    fail "the view did not show the text of the first keyword for $1 \"$2\""
}
stop() {
    menu_item 2
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    local status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "the program ended with $status"
}
check_empty() {
    local left
    left=$(find "$root" -mindepth 2)
    [ -z "$left" ] || fail "the program wrote into the user's folders ($1):"$'\n'"$left"
}

# 1. A session with a bus: filter, search, copy, about, exit.
start
prefix=$("$probe" keyword last 1)
click 208 34                   # into the filter field
type_text "$prefix"
copy_first_and_check filter "$prefix"
query=$("$probe" keyword first 3)
click 602 33                   # into the search field
type_text "$query"
xdotool key Return
copy_first_and_check search "$query"
menu_item 1
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^О программе' | head -n 1) ||
    fail "the about window did not open"
xdotool windowfocus --sync "$about"
xdotool key Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^О программе' >/dev/null || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^О программе' >/dev/null && fail "the about window did not close"
stop
check_empty "with a session bus"

# 2. No session bus at all: nothing of D-Bus may be started.
start -u DBUS_SESSION_BUS_ADDRESS
click 208 34
type_text "$prefix"
stop
# dbus-launch forks a watcher that outlives it: look a few times, and end
# whatever was started for the program (and only that), so that even a
# failure leaves nothing.
started=
for _ in 1 2 3 4; do
    sleep 0.5
    for p in $(ours dbus-launch) $(ours dbus-daemon); do
        started=yes
        kill "$p" 2>/dev/null || true
    done
done
[ -z "$started" ] || fail "a D-Bus daemon (dbus-launch) was started for the program"
check_empty "without a session bus"
echo "program test: filter, search, copy and about done; nothing written"
