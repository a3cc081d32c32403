#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game with a virtual pad alone (the mouse never moves): button 0
# leaves the title, the stick chooses EASY in the menu, the stage starts,
# the stick moves the aim, button 2 pauses, the stick chooses CANCEL and
# button 0 plays on; presses of no length still pause and resume.
. "$(dirname "$0")/screen_lib.sh"
. "$(dirname "$0")/../scenes/scenes_lib.sh"
ss_setup "$1" "$2"
e2e_start_xvfb
e2e_copy_game
rm -f "$GAME_RUN/save.dat"
sc_stage easy 'LIMIT(600)
while true do print("turn") coroutine.yield() end'
ss_pad_start "$3"
e2e_start_game
# Keys (F12 for the shots) go to the window under the pointer; it stays put.
e2e_pointer_to_window
sleep 0.3

ss_pad_choose_easy pad_menu
sc_wait_turns 30
e2e_log "pad: EASY started"

ss_pad_steer pad_aim 160 120
n=$(sc_turns)
ss_pad_push 2
sleep 0.3
n=$(sc_turns)
sleep 0.6
[ "$(sc_turns)" -eq "$n" ] || e2e_fail "button 2 did not pause"
e2e_log "pad: paused"
ss_pad_steer pad_pause 320 318  # CANCEL: 300 to 339
ss_pad_push 0
sc_wait_turns $((n + 30)) 10
e2e_log "pad: CANCEL, play goes on"
# A press and release in one go (between two frames): still a push, each
# one pausing or resuming.
for want in paused playing paused playing; do
    ss_pad button 2 1
    ss_pad button 2 0
    sleep 0.4
    n=$(sc_turns)
    sleep 0.4
    if [ "$(sc_turns)" -gt "$n" ]; then now=playing; else now=paused; fi
    [ "$now" = "$want" ] || e2e_fail "a zero-length press of button 2 was lost ($now, not $want)"
done
e2e_log "pad: zero-length presses taken"
e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS"
echo "PASS"
