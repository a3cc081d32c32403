#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# As a player meets it: a 1920 x 1080 desktop with a window manager, the game
# in its 2 x window, another program's window taking the focus during play,
# and the click on the game that brings the focus back. Whatever row of the
# pause menu that click lands on (RESTART, BACK TO TITLE, CANCEL, or above
# the menu), the game stays paused on CANCEL; a click of the player's own
# afterwards, without moving, plays on. Then the zero-delay clicks and keys
# of xdotool: each one pauses or resumes.
#
# FOCUS_RETURN_MEASURE=1: no verdict, only the "measure:" lines (what each
# case did), for a build that is expected to fail.
. "$(dirname "$0")/screen_lib.sh"
. "$(dirname "$0")/../scenes/scenes_lib.sh"
ss_setup "$@"
measure=${FOCUS_RETURN_MEASURE:-}
command -v openbox >/dev/null || e2e_fail "openbox is not installed (scripts/install-deps --test)"
command -v xterm >/dev/null || e2e_fail "xterm is not installed (scripts/install-deps --test)"
E2E_SCREEN=1920x1080 e2e_start_xvfb
openbox >"$E2E_TMP/openbox.log" 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; e2e_cleanup' EXIT
sleep 1
e2e_copy_game
rm -f "$GAME_RUN/save.dat"
sc_stage easy 'print("start")
LIMIT(6000)
while true do print("turn") coroutine.yield() end'
e2e_start_game
[ "$(e2e_window_size)" = "1280x960" ] || e2e_fail "window of $(e2e_window_size)"

# Game pixels to the window's (2 x).
at() { xdotool mousemove --window "$GAME_WIN" $((2 * $1 + 1)) $((2 * $2 + 1)) || e2e_fail "mousemove"; }
# A click as a hand makes it: the button held for about six frames.
click() { e2e_click 1 100; }
click_at() { at "$1" "$2"; sleep 0.1; click; sleep 0.1; }
starts() { grep -c '^start' "$GAME_OUT" || true; }
# Whether the stage's turns run: two looks a third of a second apart.
running() {
    local n
    n=$(sc_turns)
    sleep 0.35
    [ "$(sc_turns)" -gt "$n" ]
}
verdict() { [ -n "$measure" ] || e2e_fail "$@"; }

# Title -> menu -> EASY.
click_at 320 100
sleep 0.3
at 320 258
sleep 0.3
click_at 320 258
sc_wait_turns 30
running || e2e_fail "the stage does not run"

# The other window sits beside the game's; it takes the focus when it opens.
read -r gx gy < <(xdotool getwindowgeometry "$GAME_WIN" | awk -F'[ ,]+' '/Position/ { print $3, $4 }')
e2e_log "game window at $gx,$gy"
failures=0
for y in 240 275 320 100; do
    before_starts=$(starts)
    at 320 200
    sleep 0.2
    xterm -geometry 20x5+20+20 &
    other=$!
    sleep 1
    if running; then verdict "y $y: the stage ran on with the focus away"; fi
    # The click that brings the game back, on the row at game height y.
    click_at 320 "$y"
    sleep 0.6
    ss_f12 "focus_back_$y"
    cancel=$(ss_probe mean "$(ss_ppm "focus_back_$y")" 420 312 220 16)
    restart=$(ss_probe mean "$(ss_ppm "focus_back_$y")" 420 232 220 16)
    kill "$other" 2>/dev/null
    wait "$other" 2>/dev/null
    if [ "$(starts)" -gt "$before_starts" ]; then
        state=restarted
    elif running; then
        state=playing
    else
        # The player's own click, the pointer where it came back: CANCEL
        # plays on. At the title it only opens the menu.
        sleep 0.4
        click
        sleep 0.4
        if running; then
            state=paused
        else
            state="at the title (or still paused)"
            click_at 320 258
            sc_wait_turns $(($(sc_turns) + 30))
        fi
    fi
    echo "measure: click back at y $y: $state (CANCEL band $cancel, RESTART band $restart)"
    if [ "$state" != paused ]; then
        failures=$((failures + 1))
        verdict "y $y: the click that brought the focus back left the pause: $state"
    fi
    sleep 0.3
done

# Zero-delay clicks and keys: each pauses or resumes (the middle button and
# C are the pause button). The pointer rests above the menu.
at 320 100
sleep 0.3
running || e2e_fail "not playing before the short clicks"
taken=0
prev=playing
for i in $(seq 1 10); do
    if [ $((i % 2)) -eq 1 ]; then xdotool click 2; else xdotool key --delay 0 c; fi
    sleep 0.3
    if running; then now=playing; else now=paused; fi
    if [ "$now" != "$prev" ]; then taken=$((taken + 1)); fi
    prev=$now
done
echo "measure: zero-delay presses taken: $taken of 10"
[ "$taken" -eq 10 ] || verdict "only $taken of 10 zero-delay presses were taken"
[ -n "$measure" ] || [ "$failures" -eq 0 ] || e2e_fail "$failures rows"
e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS"
echo "PASS"
