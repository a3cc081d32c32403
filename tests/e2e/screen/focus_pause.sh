#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Another window takes the input focus during play: the stage stops at once
# in its pause menu with CANCEL chosen, stays there when the focus comes back,
# and CANCEL plays on. The title does not mind a lost focus.
. "$(dirname "$0")/screen_lib.sh"
. "$(dirname "$0")/../scenes/scenes_lib.sh"
ss_setup "$@"
e2e_start_xvfb
e2e_copy_game
rm -f "$GAME_RUN/save.dat"
sc_stage easy 'LIMIT(600)
while true do print("turn") coroutine.yield() end'
e2e_start_game
sleep 0.5

# The title with the focus away still answers once it is back.
"$X11PROBE" steal 0.5 || e2e_fail "x11probe steal"
sc_choose_row 250
sc_wait_turns 30

sc_move 320 100  # above the menu's rows, which would choose by the pointer
"$X11PROBE" steal 1.5 &
steal=$!
sleep 0.5
n=$(sc_turns)
sleep 0.5
[ "$(sc_turns)" -eq "$n" ] || e2e_fail "the stage ran on without the focus"
wait "$steal" || e2e_fail "x11probe steal"
sleep 0.3
n=$(sc_turns)
sleep 0.7
[ "$(sc_turns)" -eq "$n" ] || e2e_fail "the pause ended by itself when the focus came back"
# CANCEL's row (y 310 to 329) is the highlighted one: a light band, seen
# right of the texts. It pulses through nothing every 1.5 s: up to three
# looks.
chosen=""
for look in 1 2 3; do
    ss_f12 focus_pause
    cancel=$(ss_probe mean "$(ss_ppm focus_pause)" 420 312 220 16)
    restart=$(ss_probe mean "$(ss_ppm focus_pause)" 420 232 220 16)
    e2e_log "pause menu rows, look $look: CANCEL $cancel, RESTART $restart"
    if [ "$cancel" -gt $((restart + 10)) ]; then chosen=yes; break; fi
    sleep 0.4
done
[ -n "$chosen" ] || e2e_fail "CANCEL is not the chosen row"
[ "$(sc_turns)" -eq "$n" ] || e2e_fail "the stage ran on in the pause"

sc_click_at 320 315  # CANCEL
sc_wait_turns $((n + 30)) 10
e2e_log "cancel: play goes on"
e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS"
echo "PASS"
