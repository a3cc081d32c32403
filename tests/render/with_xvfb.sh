#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a command on a private Xvfb server of its own (a free display number,
# 1024x768x24, or RUNELLE_XVFB_SCREEN), with the dummy audio driver, and
# stops the server afterwards.
#   with_xvfb.sh COMMAND [ARGS...]
set -u
log=$(mktemp "${TMPDIR:-/tmp}/runelle2-xvfb.XXXXXX")
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -f "$log"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

n=$((200 + RANDOM % 400))
for attempt in $(seq 1 50); do
    n=$((n + 1))
    if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
    Xvfb ":$n" -screen 0 "${RUNELLE_XVFB_SCREEN:-1024x768x24}" -noreset -nolisten tcp >"$log" 2>&1 &
    xvfb_pid=$!
    for i in $(seq 1 100); do
        kill -0 "$xvfb_pid" 2>/dev/null || break
        if xdpyinfo -display ":$n" >/dev/null 2>&1; then
            DISPLAY=":$n" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "$@"
            exit $?
        fi
        sleep 0.1
    done
    # Taken by someone else in the meantime, or too slow: the next one.
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
done
echo "with_xvfb.sh: could not start Xvfb" >&2
cat "$log" >&2
exit 1
