#!/bin/bash
# SPDX-License-Identifier: MIT
# Measures the real game program on a private Xvfb, from the outside:
#   - time from exec to the first frame presented (first buffer swap),
#   - CPU per second of the title screen and of a HELL stage under play,
#     and of the X server meanwhile,
#   - the distribution of the intervals between presented frames over
#     10 s of play,
#   - the peak resident memory.
# The swaps are timed by libswaptrace.so (LD_PRELOAD, bench/swaptrace.c);
# the game itself has no measuring mode. Play is a pointer moved and clicked
# by xdotool a few times a second.
#
#   measure_game.sh BUILD_DIR [GAME_BINARY]
# BUILD_DIR holds game/ and bench/libswaptrace.so; GAME_BINARY replaces the
# built game binary (to measure another build of it with the same data).
# Prints NAME VALUE UNIT lines like the benchmarks. LP_NUM_THREADS is passed
# on (default 2); MEASURE_SHOT=FILE keeps a screenshot of the end of play.
set -u
BUILD=${1:?usage: measure_game.sh BUILD_DIR [GAME_BINARY]}
BUILD=$(cd "$BUILD" && pwd)
BINARY=${2:-$BUILD/game/runelle2}
SHIM=$BUILD/bench/libswaptrace.so
[ -x "$BINARY" ] || { echo "no game binary $BINARY" >&2; exit 1; }
[ -f "$SHIM" ] || { echo "no $SHIM" >&2; exit 1; }
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

TMP=$(mktemp -d "${TMPDIR:-/tmp}/runelle2-measure.XXXXXX")
XVFB_PID=""
GAME_PID=""
cleanup() {
    [ -n "$GAME_PID" ] && kill -KILL "$GAME_PID" 2>/dev/null
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    rm -rf "$TMP"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

log() { echo "[measure] $*" >&2; }
figure() { printf '%s %s %s\n' "$1" "$2" "$3"; }

# ---- a private display --------------------------------------------------------
n=$((300 + RANDOM % 300))
for attempt in $(seq 1 50); do
    n=$((n + 1))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -noreset -nolisten tcp >"$TMP/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for i in $(seq 1 100); do
        kill -0 "$XVFB_PID" 2>/dev/null || break
        xdpyinfo -display ":$n" >/dev/null 2>&1 && break 2
        sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
done
[ -n "$XVFB_PID" ] || { echo "could not start Xvfb" >&2; exit 1; }
export DISPLAY=":$n"

# ---- the game folder: the resource tree linked, the rest written here ---------
mkdir -p "$TMP/game"
ln -s "$BUILD/game/resource" "$TMP/game/resource"
cp "$BINARY" "$TMP/game/runelle2"

ticks() { # utime + stime of a process, in clock ticks
    awk '{print $14 + $15}' "/proc/$1/stat"
}
HZ=$(getconf CLK_TCK)
now_ns() { date +%s%N; }

# ---- start, and the first frame ---------------------------------------------
cd "$TMP/game"
START_NS=$(now_ns)
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 SWAPTRACE_OUT="$TMP/swaps.txt" \
    LD_PRELOAD="$SHIM" ./runelle2 >"$TMP/game.out" 2>&1 &
GAME_PID=$!
WIN=""
for i in $(seq 1 200); do
    WIN=$(xdotool search --name '^RUNELLE DRIVE 2$' 2>/dev/null | head -n 1)
    [ -n "$WIN" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || { cat "$TMP/game.out" >&2; exit 1; }
    sleep 0.05
done
[ -n "$WIN" ] || { echo "no game window" >&2; exit 1; }
xdotool mousemove --window "$WIN" 320 420

# ---- the title ---------------------------------------------------------------
sleep 2
t0=$(ticks "$GAME_PID"); x0=$(ticks "$XVFB_PID"); w0=$(now_ns)
sleep 10
t1=$(ticks "$GAME_PID"); x1=$(ticks "$XVFB_PID"); w1=$(now_ns)
wall=$(((w1 - w0) / 1000000))
figure title_cpu_percent "$(awk -v t=$((t1 - t0)) -v hz="$HZ" -v w=$wall 'BEGIN {printf "%.1f", 100 * t / hz / (w / 1000)}')" %
figure title_xserver_cpu_percent "$(awk -v t=$((x1 - x0)) -v hz="$HZ" -v w=$wall 'BEGIN {printf "%.1f", 100 * t / hz / (w / 1000)}')" %

# ---- a HELL stage under play ---------------------------------------------------
click() { xdotool mousemove --window "$WIN" "$1" "$2" mousedown "${3:-1}"; sleep 0.05; xdotool mouseup "${3:-1}"; }
xdotool mousemove --window "$WIN" 320 380   # over the HELL row
sleep 0.3
click 320 380          # the title: to the menu
sleep 0.5
click 320 380          # the HELL row
sleep 4                # the title slides out, the stage's intro runs
log "playing"
PLAY_NS=$(now_ns)
t0=$(ticks "$GAME_PID"); x0=$(ticks "$XVFB_PID"); w0=$(now_ns)
end=$((SECONDS + 10))
k=0
while [ $SECONDS -lt $end ]; do
    if [ -n "${MEASURE_IDLE:-}" ]; then sleep 0.2; continue; fi
    k=$((k + 1))
    x=$((40 + RANDOM % 560)); y=$((40 + RANDOM % 300))
    if [ $((k % 6)) -eq 0 ]; then click "$x" "$y" 3; else click "$x" "$y" 1; fi
    sleep 0.2
done
t1=$(ticks "$GAME_PID"); x1=$(ticks "$XVFB_PID"); w1=$(now_ns)
PLAY_END_NS=$w1
wall=$(((w1 - w0) / 1000000))
figure stage_cpu_percent "$(awk -v t=$((t1 - t0)) -v hz="$HZ" -v w=$wall 'BEGIN {printf "%.1f", 100 * t / hz / (w / 1000)}')" %
figure stage_xserver_cpu_percent "$(awk -v t=$((x1 - x0)) -v hz="$HZ" -v w=$wall 'BEGIN {printf "%.1f", 100 * t / hz / (w / 1000)}')" %
figure peak_rss_kb "$(awk '/VmHWM/ {print $2}' "/proc/$GAME_PID/status")" kB
# A screenshot of the end of play (F12), kept where MEASURE_SHOT names.
if [ -n "${MEASURE_SHOT:-}" ]; then
    xdotool keydown --window "$WIN" F12
    sleep 0.2
    xdotool keyup F12
    sleep 0.3
    cp "$TMP/game/tarnshot.bmp" "$MEASURE_SHOT" 2>/dev/null || log "no screenshot"
fi

# ---- quit (Escape held), which writes the swap trace ---------------------------
xdotool keydown --window "$WIN" Escape
for i in $(seq 1 100); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.05
done
xdotool keyup Escape 2>/dev/null
wait "$GAME_PID" 2>/dev/null
GAME_PID=""

FIRST=$(awk '$1 == "swap" {print $2; exit}' "$TMP/swaps.txt")
[ -n "$FIRST" ] || { echo "no swaps traced" >&2; exit 1; }
figure exec_to_first_frame_ms "$(awk -v a="$START_NS" -v b="$FIRST" 'BEGIN {printf "%.1f", (b - a) / 1e6}')" ms
awk -v from="$PLAY_NS" -v to="$PLAY_END_NS" '
    $1 == "swap" && $2 >= from && $2 <= to {
        if (last) { d[n] = ($2 - last) / 1e6; if (d[n] > worst) { worst = d[n]; at = (last - from) / 1e9 } n++ }
        last = $2
    }
    END {
        # insertion sort is plenty for some 600 intervals
        for (i = 1; i < n; i++) { v = d[i]; j = i - 1; while (j >= 0 && d[j] > v) { d[j + 1] = d[j]; j-- } d[j + 1] = v }
        printf "stage_frames %d frames\n", n + 1
        printf "stage_frame_interval_ms_p50 %.2f ms\n", d[int(0.50 * (n - 1))]
        printf "stage_frame_interval_ms_p99 %.2f ms\n", d[int(0.99 * (n - 1))]
        printf "stage_frame_interval_ms_max %.2f ms\n", d[n - 1]
        late = 0; for (i = 0; i < n; i++) if (d[i] > 17.5) late++
        printf "stage_frames_late_percent %.1f %%\n", 100 * late / n
        printf "# the longest interval began %.2f s into the 10 s of play\n", at
    }' "$TMP/swaps.txt"
