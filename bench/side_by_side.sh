#!/bin/bash
# SPDX-License-Identifier: MIT
# The game side by side with a reference program of the same kind (another
# SDL / OpenGL arcade shooter packaged by Debian, used only as a yardstick)
# and with the floor (build/bench/runelle2-floor: an empty clear-and-swap
# loop), in alternating rounds on one private Xvfb, everything pinned to the
# given cores with LP_NUM_THREADS=2. Per round and program:
#   - a start with a fresh, empty Mesa shader cache: exec to first frame, cold;
#   - a second start with that cache, now filled: exec to first frame, warm,
#     then the game's title for a few seconds (CPU), then SECONDS of play
#     under xdotool (the game: a HELL stage; the reference: its first level;
#     the floor: nothing to play): CPU, peak RSS, frame intervals;
#   - the game's busiest frame drawn (runelle2-bench-draw, all pools full).
# Prints the medians over the rounds with the ratios, as the tables of
# docs/PERFORMANCE.md, and each round's figures above it.
#
#   side_by_side.sh DISPLAY_NUMBER CORES [ROUNDS [SECONDS [BUILD_DIR]]]
#   e.g. bench/side_by_side.sh 77 2,3          (5 rounds of 20 s, ./build)
#        bench/side_by_side.sh 77 2,3 1 5      (a quick look while developing)
# Frame intervals come from libswaptrace.so (LD_PRELOAD). A late frame is an
# interval over 17 ms; intervals of 95 ms and more are left out of the late
# count, as they are waits the game asks for itself (100 ms frames while the
# time limit runs out). Installs the reference program from Debian when it is
# missing (needs root).
#
# The scales: SIDE_SCREEN=WxH gives Xvfb that screen (default 1024x768, where
# the game's window is 1x; 1920x1080 opens it at 2x), SIDE_FULL=1 starts the
# game full screen (and the floor at the screen's size), SIDE_PEER=0 leaves
# the reference program out (it has no scaled window), SIDE_BEFORE=BUILD_DIR
# measures a second build of the game ("before") in the same alternating
# rounds. The floor opens a window of the game's size at that scale.
set -u
DISPLAY_NUMBER=${1:?usage: side_by_side.sh DISPLAY_NUMBER CORES [ROUNDS [SECONDS [BUILD_DIR]]]}
CORES=${2:?usage: side_by_side.sh DISPLAY_NUMBER CORES [ROUNDS [SECONDS [BUILD_DIR]]]}
ROUNDS=${3:-5}
PLAY_SECONDS=${4:-20}
BUILD=$(cd "${5:-build}" && pwd)
GAME=$BUILD/game/runelle2
FLOOR=$BUILD/bench/runelle2-floor
DRAW=$BUILD/bench/runelle2-bench-draw
SHIM=$BUILD/bench/libswaptrace.so
PEER=/usr/games/chromium-bsu
SCREEN=${SIDE_SCREEN:-1024x768}
FULL=${SIDE_FULL:-0}
USE_PEER=${SIDE_PEER:-1}
BEFORE_BUILD=${SIDE_BEFORE:+$(cd "$SIDE_BEFORE" && pwd)}
SW=${SCREEN%x*}
SH=${SCREEN#*x}
# Where the game's 640 x 480 picture lies on the screen, as the game fits it:
# a window at the largest whole scale that leaves 64 x 96 free, full screen
# at the largest whole scale of 2 or more that fits, centred.
if [ "$FULL" = 1 ]; then
    S=$(( SW / 640 < SH / 480 ? SW / 640 : SH / 480 ))
    [ "$S" -lt 2 ] && { echo "SIDE_FULL needs a screen of 1280 x 960 or more" >&2; exit 1; }
    OX=$(( (SW - 640 * S) / 2 )); OY=$(( (SH - 480 * S) / 2 ))
    FLOOR_ARGS=("$SW" "$SH" full)
else
    S=$(( (SW - 64) / 640 < (SH - 96) / 480 ? (SW - 64) / 640 : (SH - 96) / 480 ))
    [ "$S" -lt 1 ] && S=1
    OX=0; OY=0
    FLOOR_ARGS=($((640 * S)) $((480 * S)))
fi
for f in "$GAME" "$FLOOR" "$DRAW" "$SHIM" ${BEFORE_BUILD:+"$BEFORE_BUILD/game/runelle2"}; do
    [ -e "$f" ] || { echo "missing $f (build the tree first)" >&2; exit 1; }
done
if [ "$USE_PEER" = 1 ] && [ ! -x "$PEER" ]; then
    echo "[side] installing the reference program" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y chromium-bsu >&2 ||
        { echo "could not install chromium-bsu" >&2; exit 1; }
fi
export LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy

TMP=$(mktemp -d "${TMPDIR:-/tmp}/runelle2-side.XXXXXX")
XVFB_PID=""
RUN_PID=""
cleanup() {
    [ -n "$RUN_PID" ] && kill -KILL "$RUN_PID" 2>/dev/null
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    rm -rf "$TMP"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
log() { echo "[side] $*" >&2; }

[ -e "/tmp/.X$DISPLAY_NUMBER-lock" ] && { echo "display :$DISPLAY_NUMBER is taken" >&2; exit 1; }
taskset -c "$CORES" Xvfb ":$DISPLAY_NUMBER" -screen 0 "${SCREEN}x24" -noreset -nolisten tcp \
    >"$TMP/xvfb.log" 2>&1 &
XVFB_PID=$!
export DISPLAY=":$DISPLAY_NUMBER"
for i in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    kill -0 "$XVFB_PID" 2>/dev/null || { cat "$TMP/xvfb.log" >&2; exit 1; }
    sleep 0.1
done

# The game's folder: the resource tree linked, its own files written here.
mkdir -p "$TMP/game" "$TMP/home"
ln -s "$BUILD/game/resource" "$TMP/game/resource"
if [ -n "$BEFORE_BUILD" ]; then
    mkdir -p "$TMP/before"
    ln -s "$BEFORE_BUILD/game/resource" "$TMP/before/resource"
fi
HZ=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_ns() { date +%s%N; }
percent() { awk -v t="$1" -v hz="$HZ" -v ns="$2" 'BEGIN {printf "%.1f", 100 * t / hz / (ns / 1e9)}'; }
record() { echo "$1 $2 $3" >>"$TMP/figures.txt"; }
# The game's and the floor's pointer positions are game pixels, placed where
# the picture lies; full screen moves the pointer on the screen itself.
point() {
    local x=$1 y=$2
    if [ "$WHAT" != peer ]; then x=$((OX + x * S)); y=$((OY + y * S)); fi
    if [ "$FULL" = 1 ] && [ "$WHAT" != peer ]; then
        xdotool mousemove "$x" "$y"
    else
        xdotool mousemove --window "$WIN" "$x" "$y"
    fi
}
click() {
    point "$1" "$2"
    xdotool mousedown "${3:-1}"
    sleep 0.05
    xdotool mouseup "${3:-1}"
}

# start PROGRAM CACHE_DIR TRACE: starts one program pinned, with its own
# shader cache, and waits for its window (WIN, RUN_PID, START_NS).
start() {
    local what=$1 cache=$2 trace=$3 search cmd dir="$TMP/game" full=()
    [ "$FULL" = 1 ] && full=(full)
    case $what in
        game) search=(--name '^RUNELLE DRIVE 2$'); cmd=("$GAME" "${full[@]}") ;;
        before)
            search=(--name '^RUNELLE DRIVE 2$'); cmd=("$BEFORE_BUILD/game/runelle2" "${full[@]}")
            dir="$TMP/before"
            ;;
        peer) search=(--class chromium-bsu); cmd=("$PEER" -w -v 1 -na) ;;  # 640 x 480, no sound
        floor) search=(--name '^runelle2 floor$'); cmd=("$FLOOR" "${FLOOR_ARGS[@]}") ;;
    esac
    WHAT=$what
    cd "$dir"
    START_NS=$(now_ns)
    HOME="$TMP/home" MESA_SHADER_CACHE_DIR="$cache" MESA_GLSL_CACHE_DIR="$cache" \
        SWAPTRACE_OUT="$trace" LD_PRELOAD="$SHIM" taskset -c "$CORES" "${cmd[@]}" \
        >"$TMP/$what.out" 2>&1 &
    RUN_PID=$!
    WIN=""
    for i in $(seq 1 200); do
        WIN=$(xdotool search "${search[@]}" 2>/dev/null | head -n 1)
        [ -n "$WIN" ] && return 0
        kill -0 "$RUN_PID" 2>/dev/null || break
        sleep 0.05
    done
    log "$what did not open its window"
    cat "$TMP/$what.out" >&2
    return 1
}

# stop PROGRAM: ends it the way that writes the whole swap trace.
stop() {
    if [ "$1" = game ] || [ "$1" = before ]; then
        if [ "$FULL" = 1 ]; then
            xdotool keydown Escape 2>/dev/null
        else
            xdotool keydown --window "$WIN" Escape 2>/dev/null
        fi
    else
        kill -TERM "$RUN_PID" 2>/dev/null
    fi
    for i in $(seq 1 100); do
        kill -0 "$RUN_PID" 2>/dev/null || break
        sleep 0.05
    done
    [ "$1" = game ] || [ "$1" = before ] && xdotool keyup Escape 2>/dev/null
    kill -KILL "$RUN_PID" 2>/dev/null
    wait "$RUN_PID" 2>/dev/null
    RUN_PID=""
}

first_frame_ms() { # TRACE
    awk -v a="$START_NS" '$1 == "swap" {printf "%.1f", ($2 - a) / 1e6; exit}' "$1"
}

# One program, one round: the cold start, then the warm start with play.
measure() {
    local what=$1 round=$2 cache="$TMP/cache-$1-$2" trace t0 w0 t1 w1 from to
    mkdir -p "$cache"
    trace="$TMP/cold-$what.txt"
    start "$what" "$cache" "$trace" || return 1
    sleep 2  # the trace is written every 64 swaps
    stop "$what"
    record "$what" first_frame_cold_ms "$(first_frame_ms "$trace")"

    trace="$TMP/warm-$what.txt"
    start "$what" "$cache" "$trace" || return 1
    point 320 240
    case $what in
        game | before)
            point 320 380  # over the HELL row
            sleep 2
            t0=$(ticks "$RUN_PID"); w0=$(now_ns)
            sleep 5
            t1=$(ticks "$RUN_PID"); w1=$(now_ns)
            record "$what" title_cpu_percent "$(percent $((t1 - t0)) $((w1 - w0)))"
            click 320 380  # to the menu
            sleep 0.5
            click 320 380  # the HELL row
            sleep 4        # the title slides out, the stage's intro runs
            ;;
        peer)
            sleep 2
            xdotool key --window "$WIN" Return  # the menu's first entry: a new game
            sleep 2
            ;;
        floor) sleep 2 ;;
    esac
    RANDOM=$((round * 7919))  # the same play for every program in a round
    from=$(now_ns)
    t0=$(ticks "$RUN_PID"); w0=$from
    local end=$((SECONDS + PLAY_SECONDS)) k=0 x y
    while [ $SECONDS -lt $end ]; do
        k=$((k + 1))
        x=$((40 + RANDOM % 560)); y=$((40 + RANDOM % 300))
        if [ "$what" = floor ]; then
            sleep 0.25
        elif [ $((k % 6)) -eq 0 ]; then
            click "$x" "$y" 3; sleep 0.2
        else
            click "$x" "$y" 1; sleep 0.2
        fi
    done
    t1=$(ticks "$RUN_PID"); w1=$(now_ns); to=$w1
    record "$what" cpu_percent "$(percent $((t1 - t0)) $((w1 - w0)))"
    record "$what" peak_rss_mb "$(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$RUN_PID/status")"
    stop "$what"
    record "$what" first_frame_warm_ms "$(first_frame_ms "$trace")"
    awk -v from="$from" -v to="$to" -v what="$what" '
        $1 == "swap" && $2 >= from && $2 <= to {
            if (last) d[n++] = ($2 - last) / 1e6
            last = $2
        }
        END {
            for (i = 1; i < n; i++) { v = d[i]; j = i - 1; while (j >= 0 && d[j] > v) { d[j + 1] = d[j]; j-- } d[j + 1] = v }
            late = 0; counted = 0
            for (i = 0; i < n; i++) if (d[i] < 95) { counted++; if (d[i] > 17) late++ }
            printf "%s interval_p50_ms %.2f\n", what, d[int(0.50 * (n - 1))]
            printf "%s interval_p99_ms %.2f\n", what, d[int(0.99 * (n - 1))]
            printf "%s late_percent %.1f\n", what, counted ? 100 * late / counted : 0
        }' "$trace" >>"$TMP/figures.txt"
}

for round in $(seq 1 "$ROUNDS"); do
    # Alternate the order so that no program always runs first.
    programs="game${BEFORE_BUILD:+ before}$([ "$USE_PEER" = 1 ] && echo " peer") floor"
    if [ $((round % 2)) -eq 1 ]; then
        order=$programs
    else
        order=$(echo "$programs" | tr ' ' '\n' | tac | tr '\n' ' ')
    fi
    for what in $order; do
        log "round $round: $what"
        measure "$what" "$round" || log "round $round: $what failed"
    done
    log "round $round: the busiest frame"
    taskset -c "$CORES" "$DRAW" >"$TMP/draw.out" 2>&1 &&
        awk '$1 == "draw_full_pools_ms_p50" {print "game busiest_frame_ms " $2}' "$TMP/draw.out" \
            >>"$TMP/figures.txt"
    if [ -n "$BEFORE_BUILD" ]; then
        taskset -c "$CORES" "$BEFORE_BUILD/bench/runelle2-bench-draw" >"$TMP/draw.out" 2>&1 &&
            awk '$1 == "draw_full_pools_ms_p50" {print "before busiest_frame_ms " $2}' \
                "$TMP/draw.out" >>"$TMP/figures.txt"
    fi
done

echo "# each round (program figure value)"
cat "$TMP/figures.txt"
echo
echo "# medians of $ROUNDS round(s) of $PLAY_SECONDS s on cores $CORES, LP_NUM_THREADS=2," \
    "screen $SCREEN$([ "$FULL" = 1 ] && echo ", full screen"), picture at ${S}x," \
    "load average $(cut -d' ' -f1-3 /proc/loadavg)"
awk '
    { v[$1 " " $2] = v[$1 " " $2] " " $3 }
    function median(key,    a, n, i, j, t) {
        n = split(v[key], a, " ")
        if (n == 0) return ""
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    function ratio(a, b) { return (a != "" && b != "" && b + 0 > 0) ? sprintf("%.2f", a / b) : "-" }
    function before(label, fig, floorFig,    a, b, f) {
        a = median("game " fig); b = median("before " fig); f = median("floor " (floorFig ? floorFig : fig))
        printf "| %s | %s | %s | %s | %s | %s |\n", label, b == "" ? "-" : b, a == "" ? "-" : a,
            f == "" ? "-" : f, ratio(a, b), ratio(a, f)
    }
    function row(label, fig,    g, p, f) {
        g = median("game " fig); p = median("peer " fig); f = median("floor " fig)
        printf "| %s | %s | %s | %s | %s | %s |\n", label, g == "" ? "-" : g, p == "" ? "-" : p,
            f == "" ? "-" : f, ratio(g, p), ratio(g, f)
    }
    END {
        if (v["before cpu_percent"] != "") {
            print "| figure | before | after | floor | after/before | after/floor |"
            print "|---|---|---|---|---|---|"
            before("CPU in play, % of a core", "cpu_percent")
            before("CPU of the title, % of a core", "title_cpu_percent", "cpu_percent")
            before("peak RSS, MB", "peak_rss_mb")
            before("exec to first frame, warm cache, ms", "first_frame_warm_ms")
            before("exec to first frame, cold cache, ms", "first_frame_cold_ms")
            before("frame interval p99, ms", "interval_p99_ms")
            before("late frames (> 17 ms), %", "late_percent")
            before("busiest frame drawn (all pools full), ms", "busiest_frame_ms")
            print ""
        }
        print "| figure | game | peer | floor | game/peer | game/floor |"
        print "|---|---|---|---|---|---|"
        row("CPU in play, % of a core", "cpu_percent")
        g = median("game title_cpu_percent"); f = median("floor cpu_percent")
        printf "| CPU of the title, %% of a core | %s | - | %s | - | %s |\n", g, f, ratio(g, f)
        row("peak RSS, MB", "peak_rss_mb")
        row("exec to first frame, warm cache, ms", "first_frame_warm_ms")
        row("exec to first frame, cold cache, ms", "first_frame_cold_ms")
        row("frame interval p50, ms", "interval_p50_ms")
        row("frame interval p99, ms", "interval_p99_ms")
        row("late frames (> 17 ms), %", "late_percent")
        printf "| busiest frame drawn (all pools full), ms | %s | - | - | - | - |\n", median("game busiest_frame_ms")
    }' "$TMP/figures.txt"
