#!/usr/bin/env bash
# Builds Lunavel and starts it: the one command for root and for a user alike,
# run without sudo in front. Installs what building and running need (a user
# is asked for sudo only when something is missing), builds the program alone,
# as the user who called it, into build/ with the default preset on every
# core, and starts it as that user. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

# Building as someone else would leave files the checkout's owner cannot
# change (a root-owned build/ in a user's tree).
owner=$(stat -c %U .)
if [ "$(id -un)" != "$owner" ]; then
    echo "run.sh: this checkout belongs to $owner: run 'bash scripts/run.sh' as $owner, without sudo" \
        "(it asks for sudo itself when packages are missing)" >&2
    exit 1
fi
if [ -e build ] && [ -n "$(find build ! -user "$(id -u)" -print -quit)" ]; then
    echo "run.sh: build/ holds files that belong to another user (an earlier run through sudo?);" \
        "remove it first: sudo rm -rf build" >&2
    exit 1
fi

bash scripts/install-deps.sh run
cmake --preset default >/dev/null
cmake --build --preset default --target lunavel -j "$(nproc)"
exec build/app/lunavel "$@"
