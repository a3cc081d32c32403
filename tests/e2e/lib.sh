# SPDX-License-Identifier: MIT
# Shared shell library of the end-to-end tests: each test runs the real game
# binary, copied with its resource tree into a temporary folder, on its own
# Xvfb server. Source it from a test script:
#
#   . "$(dirname "$0")/../lib.sh"   (from a sub-folder of tests/e2e)
#   e2e_init "$@"              # GAME_DIR [X11PROBE] from the command line; temp dir, cleanup trap
#
# Variables set for the test:
#   E2E_TMP        private temporary folder, removed at exit
#   GAME_SRC       the built game folder given to e2e_init (build/game)
#   X11PROBE       the x11probe helper (close a window, query the cursor)
#   GAME_RUN       the copy of the game folder the game runs in (e2e_copy_game)
#   GAME_OUT       file receiving the game's standard output (and errors)
#   GAME_PID       process id of the game itself
#   GAME_WIN       X window id of the game window (e2e_wait_window)
#   GAME_STATUS    exit status of the game (e2e_wait_exit)
#
# Functions:
#   e2e_fail MESSAGE...        print "FAIL: MESSAGE" with the game's output, exit 1
#   e2e_log MESSAGE...         progress line on stderr
#   e2e_start_xvfb             start a private Xvfb (1024x768x24, -noreset; another size
#                              with E2E_SCREEN=WxH) on a free display number; exports
#                              DISPLAY; stopped at exit
#   e2e_copy_game              copy GAME_SRC to $E2E_TMP/game and set GAME_RUN
#   e2e_start_game [ARGS...]   start ./runelle2 ARGS in GAME_RUN under `timeout`, with
#                              SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 (and the
#                              NAME=VALUE words of E2E_GAME_ENV; ended after
#                              E2E_GAME_TIMEOUT seconds, 120 by default); waits for its
#                              window, retrying (up to 3 starts) when the display refused
#                              the connection; sets GAME_PID and GAME_WIN
#   e2e_run_game [ARGS...]     run the game in the foreground (no window expected, e.g.
#                              settings errors); sets GAME_STATUS
#   e2e_wait_window [SECS]     wait for the "RUNELLE DRIVE 2" window; sets GAME_WIN
#   e2e_wait_exit [SECS]       wait for the game to end (default 10 s); sets GAME_STATUS;
#                              fails the test if it does not end in time
#   e2e_pointer_to_window      move the pointer onto the window centre (keys go to the
#                              window under the pointer)
#   e2e_hold_key KEY [MS]      hold an xdotool key name (default 200 ms; the game samples
#                              once per frame, so a tap can be missed)
#   e2e_click [BUTTON] [MS]    hold a mouse button (1 left, 2 middle, 3 right)
#   e2e_close_window           send WM_DELETE_WINDOW to the game window
#   e2e_stop_game [SIGNAL]     send SIGNAL (default TERM) to the game process
#   e2e_assert_quit_log        run.log holds exactly "dTarn system quit." and nothing else
#   e2e_window_size            print WIDTHxHEIGHT of the game window
#   e2e_bmp_info FILE          print "WIDTH HEIGHT BITS" from a BMP header

set -u

GAME_CAPTION="RUNELLE DRIVE 2"
E2E_TMP=""
GAME_SRC=""
X11PROBE=""
GAME_RUN=""
GAME_OUT=""
GAME_PID=""
GAME_WIN=""
GAME_STATUS=""
E2E_TIMEOUT_PID=""
E2E_XVFB_PID=""

e2e_log() { echo "[e2e] $*" >&2; }

e2e_fail() {
    echo "FAIL: $*" >&2
    if [ -n "$GAME_OUT" ] && [ -f "$GAME_OUT" ]; then
        echo "--- game output ---" >&2
        cat "$GAME_OUT" >&2
    fi
    if [ -n "$GAME_RUN" ] && [ -s "$GAME_RUN/run.log" ]; then
        echo "--- run.log ---" >&2
        cat "$GAME_RUN/run.log" >&2
    fi
    exit 1
}

e2e_cleanup() {
    if [ -n "$E2E_TIMEOUT_PID" ] && kill -0 "$E2E_TIMEOUT_PID" 2>/dev/null; then
        kill -KILL "$E2E_TIMEOUT_PID" 2>/dev/null
        [ -n "$GAME_PID" ] && kill -KILL "$GAME_PID" 2>/dev/null
    fi
    if [ -n "$E2E_XVFB_PID" ]; then
        kill "$E2E_XVFB_PID" 2>/dev/null
        wait "$E2E_XVFB_PID" 2>/dev/null
    fi
    [ -n "$E2E_TMP" ] && rm -rf "$E2E_TMP"
    return 0
}

e2e_init() {
    GAME_SRC=${1:?usage: test GAME_DIR [X11PROBE]}
    X11PROBE=${2:-}
    [ -x "$GAME_SRC/runelle2" ] || e2e_fail "no game binary in $GAME_SRC"
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/runelle2-e2e.XXXXXX")
    GAME_OUT="$E2E_TMP/stdout.log"
    trap e2e_cleanup EXIT
    trap 'exit 1' INT TERM
}

e2e_start_xvfb() {
    local n tries=0 deadline
    n=$((100 + RANDOM % 400))
    while [ $tries -lt 50 ]; do
        tries=$((tries + 1))
        n=$((n + 1))
        if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
        Xvfb ":$n" -screen 0 "${E2E_SCREEN:-1024x768}x24" -noreset -nolisten tcp >"$E2E_TMP/xvfb.log" 2>&1 &
        E2E_XVFB_PID=$!
        deadline=$((SECONDS + 10))
        while [ $SECONDS -lt $deadline ]; do
            if ! kill -0 "$E2E_XVFB_PID" 2>/dev/null; then break; fi
            if xdpyinfo -display ":$n" >/dev/null 2>&1; then
                export DISPLAY=":$n"
                e2e_log "Xvfb on $DISPLAY"
                return 0
            fi
            sleep 0.1
        done
        # Taken by someone else in the meantime, or too slow: try the next one.
        kill "$E2E_XVFB_PID" 2>/dev/null
        wait "$E2E_XVFB_PID" 2>/dev/null
        E2E_XVFB_PID=""
    done
    e2e_fail "could not start Xvfb"
}

e2e_copy_game() {
    GAME_RUN="$E2E_TMP/game"
    cp -R "$GAME_SRC" "$GAME_RUN" || e2e_fail "cannot copy $GAME_SRC"
    # Leftovers of a run in the build folder must not leak into the test.
    rm -f "$GAME_RUN/run.log" "$GAME_RUN/tarnshot.bmp"
}

e2e_run_game() {
    [ -n "$GAME_RUN" ] || e2e_copy_game
    (cd "$GAME_RUN" && SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
        timeout -s TERM 30 ./runelle2 "$@" >"$GAME_OUT" 2>&1)
    GAME_STATUS=$?
}

e2e_launch() {
    # shellcheck disable=SC2086 # E2E_GAME_ENV: NAME=VALUE words for the game alone
    (cd "$GAME_RUN" && exec env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 ${E2E_GAME_ENV:-} \
        timeout -s TERM "${E2E_GAME_TIMEOUT:-120}" ./runelle2 "$@" >"$GAME_OUT" 2>&1) &
    E2E_TIMEOUT_PID=$!
    GAME_PID=""
    local i
    for i in $(seq 1 50); do
        GAME_PID=$(pgrep -P "$E2E_TIMEOUT_PID" -x runelle2 | head -n 1)
        [ -n "$GAME_PID" ] && return 0
        kill -0 "$E2E_TIMEOUT_PID" 2>/dev/null || return 0
        sleep 0.05
    done
}

e2e_wait_window() {
    local secs=${1:-20} deadline
    deadline=$((SECONDS + secs))
    GAME_WIN=""
    while [ $SECONDS -lt $deadline ]; do
        GAME_WIN=$(xdotool search --name "^${GAME_CAPTION}\$" 2>/dev/null | head -n 1)
        if [ -n "$GAME_WIN" ] && xwininfo -id "$GAME_WIN" 2>/dev/null | grep -q "IsViewable"; then
            return 0
        fi
        # The game ended before its window appeared.
        kill -0 "$E2E_TIMEOUT_PID" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

e2e_start_game() {
    [ -n "$GAME_RUN" ] || e2e_copy_game
    local attempt
    for attempt in 1 2 3; do
        e2e_launch "$@"
        if e2e_wait_window 20; then
            # Let the first frames run so the scene is drawn and input is sampled.
            sleep 0.5
            return 0
        fi
        if kill -0 "$E2E_TIMEOUT_PID" 2>/dev/null; then
            e2e_fail "no game window after 20 s"
        fi
        wait "$E2E_TIMEOUT_PID" 2>/dev/null
        E2E_TIMEOUT_PID=""
        # A refused display connection is worth another start; anything else
        # is the game's own failure.
        if grep -q "Couldn't initialize SDL\|Couldn't set video mode" "$GAME_OUT"; then
            e2e_log "display refused the game (attempt $attempt), starting again"
            sleep 0.5
            continue
        fi
        e2e_fail "the game ended before opening its window"
    done
    e2e_fail "the game could not open the display"
}

e2e_wait_exit() {
    local secs=${1:-10} deadline
    deadline=$((SECONDS + secs))
    while kill -0 "$GAME_PID" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || e2e_fail "the game did not end within $secs s"
        sleep 0.05
    done
    wait "$E2E_TIMEOUT_PID"
    GAME_STATUS=$?
    E2E_TIMEOUT_PID=""
}

e2e_pointer_to_window() {
    local w h
    read -r w h < <(e2e_window_size | tr 'x' ' ')
    xdotool mousemove --window "$GAME_WIN" $((w / 2)) $((h / 2)) || e2e_fail "mousemove"
    sleep 0.1
}

e2e_hold_key() {
    local key=$1 ms=${2:-200}
    xdotool keydown "$key" || e2e_fail "keydown $key"
    sleep "$(awk "BEGIN { print $ms / 1000 }")"
    xdotool keyup "$key" || e2e_fail "keyup $key"
}

e2e_click() {
    local button=${1:-1} ms=${2:-200}
    xdotool mousedown "$button" || e2e_fail "mousedown $button"
    sleep "$(awk "BEGIN { print $ms / 1000 }")"
    xdotool mouseup "$button" || e2e_fail "mouseup $button"
}

e2e_close_window() {
    [ -n "$X11PROBE" ] || e2e_fail "x11probe not given"
    "$X11PROBE" close "$GAME_WIN" || e2e_fail "could not close the window"
}

e2e_stop_game() { kill "-${1:-TERM}" "$GAME_PID"; }

e2e_assert_quit_log() {
    local log="$GAME_RUN/run.log"
    [ -f "$log" ] || e2e_fail "no run.log"
    if [ "$(cat "$log")" != "dTarn system quit." ] || [ "$(wc -l <"$log")" -ne 1 ]; then
        e2e_fail "run.log is not exactly the quit line: $(od -c "$log" | head -n 5)"
    fi
    grep -qx "dTarn system quit." "$GAME_OUT" || e2e_fail "quit line not on standard output"
}

e2e_window_size() {
    xdotool getwindowgeometry "$GAME_WIN" | awk '/Geometry:/ { print $2 }'
}

e2e_bmp_info() {
    # Little-endian fields of the BITMAPINFOHEADER: width at 18, height at 22,
    # bits per pixel at 28.
    od -An -t d4 -j 18 -N 8 "$1" | awk '{ printf "%d %d ", $1, $2 }'
    od -An -t d2 -j 28 -N 2 "$1" | awk '{ print $1 }'
}
