#!/usr/bin/env bash
# Instructions from exec to first paint (offscreen, counted by callgrind) of the
# program beside the bare window: a figure that does not move when other work
# shares the machine. The first-paint probe ends each program after its first
# paint. Run from the top folder after a build:
#   bench/startup/instructions.sh [BUILD_DIR] [PROGRAM...]
# PROGRAM defaults to the real program and its copies with the synthetic
# dictionaries (BUILD_DIR/bench/lunavel_5000, lunavel_50000).
set -euo pipefail
build=${1:-build}
shift || true
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
    programs=("$build/app/lunavel" "$build/bench/lunavel_5000" "$build/bench/lunavel_50000")
fi
probe=$build/bench/liblunavel_first_paint_probe.so
count() {
    QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled: LD_PRELOAD=$probe \
        valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
bare=$(count "$build/bench/bench_bare_window")
printf '%-40s %12s instructions\n' "bare window" "$bare"
for p in "${programs[@]}"; do
    n=$(count "$p")
    awk -v name="$(basename "$p")" -v n="$n" -v b="$bare" 'BEGIN { printf "%-40s %12s instructions  %.2fx\n", name, n, n / b }'
done
