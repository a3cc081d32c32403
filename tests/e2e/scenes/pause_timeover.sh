#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Button 3 pauses; the three rows are chosen by mouse height: CANCEL plays
# on, RESTART starts the stage over, BACK TO TITLE leaves it. A limit that
# runs out ends in "TIME OVER", and button 1 returns to the title.
. "$(dirname "$0")/scenes_lib.sh"
sc_setup "$@"
sc_stage easy 'print("start")
LIMIT(600)
while true do print("turn") coroutine.yield() end'
sc_stage normal 'LIMIT(3)
while true do print("turn") coroutine.yield() end'
e2e_start_game
sleep 0.5

sc_choose_row 250
sc_wait_turns 30
sc_key c
n=$(sc_turns)
sleep 1
[ "$(sc_turns)" -eq "$n" ] || e2e_fail "the stage ran on in the pause"
sc_move 320 240
sc_shot pause
[ "$(sc_white_pixels 0 0 200 20 pause)" -lt 10 ] || e2e_fail "the HUD is drawn in the pause"

sc_click_at 320 310  # CANCEL
sc_wait_turns $((n + 30)) 10
e2e_log "cancel: play goes on"

sc_key c
sc_click_at 320 230  # RESTART
sleep 1.5
[ "$(grep -c '^start' "$GAME_OUT")" -eq 2 ] || e2e_fail "the stage script was not started again"
n=$(sc_turns)
sc_wait_turns $((n + 10)) 10
e2e_log "restart: the stage runs again"

sc_key c
sc_click_at 320 270  # BACK TO TITLE
sleep 0.5
n=$(sc_turns)
sleep 1
[ "$(sc_turns)" -eq "$n" ] || e2e_fail "the stage runs after BACK TO TITLE"
sleep 1.5
sc_shot back_to_title
e2e_log "back to title"

# Time over on NORMAL: three seconds, then the red flash and the text.
sc_choose_row 290
sc_wait_turns $((n + 1)) 10
sleep 5
n=$(sc_turns)
sleep 0.5
[ "$(sc_turns)" -eq "$n" ] || e2e_fail "the stage still runs after its limit"
sc_shot time_over
[ "$(sc_white_pixels 160 200 300 48 time_over)" -gt 200 ] || e2e_fail "no TIME OVER text"
sc_click_at 320 240
sleep 1
sc_choose_row 290  # the title answers again: a new stage starts
sc_wait_turns $((n + 5)) 10
e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS"
echo "PASS"
