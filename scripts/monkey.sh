#!/usr/bin/env bash
# Runs the GUI monkey on the real main window for as many input events as
# asked, with a given seed (the same seed repeats the same run):
#   scripts/monkey.sh [EVENTS] [SEED] [default|asan]
# EVENTS defaults to 100000, SEED to the current time, the build to default.
# Headless (offscreen), without a session bus. Prints the seed, the events and
# steps done and the result; a failure names the step and the last actions.
set -euo pipefail
cd "$(dirname "$0")/.."
events=${1:-100000}
seed=${2:-$(date +%s)}
preset=${3:-default}
if ! [[ $events =~ ^[0-9]+$ && $seed =~ ^[0-9]+$ && $preset =~ ^(default|asan)$ ]]; then
    echo "usage: scripts/monkey.sh [EVENTS] [SEED] [default|asan]" >&2
    exit 2
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target tst_monkey
build=build
[ "$preset" = asan ] && build=build-asan
echo "== monkey: $events events, seed $seed, $preset build"
start=$(date +%s)
status=0
# As under CTest: no session bus, the runtime folder in the build tree, and
# no time limit of QtTest's on the one long test function.
QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled: XDG_RUNTIME_DIR="$PWD/$build/tests/xdg-runtime" \
    QTEST_FUNCTION_TIMEOUT=$((7 * 24 * 3600 * 1000)) \
    LUNAVEL_MONKEY_EVENTS=$events LUNAVEL_MONKEY_SEED=$seed \
    "$build/tests/tst_monkey" -maxwarnings 0 monkey || status=$?
echo "== $(( $(date +%s) - start )) s, $([ $status -eq 0 ] && echo passed || echo FAILED)"
exit $status
