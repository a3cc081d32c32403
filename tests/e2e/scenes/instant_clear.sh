#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A stage that ends in its first turn, chosen from the menu by mouse, clears
# in its second play frame: the best time 2 is saved at once, the score
# 67000 and the grade 5 after "GAME CLEAR" is confirmed. On HELL the clear
# also saves HELL_CLEAR = true and the title then shows the STAFF row.
. "$(dirname "$0")/scenes_lib.sh"
sc_setup "$@"
sc_instant_stages easy hell
e2e_start_game
sleep 0.5

clear_row() {  # $1 row height, $2 time key, $3 score key, $4 grade key
    sc_choose_row "$1"
    sc_wait_save "$2" 2 20
    [ "$(sc_save "$3")" = 0 ] || e2e_fail "$3 saved before the confirmation"
    e2e_log "$2 = 2 at the clear"
    # Slow motion (60 frames at 66 ms) and the 90-frame count-down.
    sleep 5.5
    sc_shot "game_clear_$2"
    sleep 1
    sc_click_at 320 240
    sc_wait_save "$3" 67000 10
    sc_wait_save "$4" 5 10
    e2e_log "$3 = 67000, $4 = 5 after the confirmation"
    sleep 3.5  # the result fades in
}

clear_row 250 EASY EASY_SCORE EASY_GRADE
sc_shot result
[ "$(sc_save HELL_CLEAR)" = false ] || e2e_fail "HELL_CLEAR set by an EASY clear"
sc_click_at 320 240  # back to the title
sleep 1

clear_row 370 HELL HELL_SCORE HELL_GRADE
[ "$(sc_save HELL_CLEAR)" = true ] || e2e_fail "HELL_CLEAR not saved"
sc_click_at 320 240
sleep 1.5
sc_click_at 320 100
sc_move 320 420
sleep 0.5
sc_shot menu_staff
[ "$(sc_white_pixels 120 400 200 24 menu_staff)" -gt 100 ] || e2e_fail "no STAFF row after the HELL clear"
sc_click_at 320 420
sleep 0.5
sc_shot staff
e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS"
echo "PASS"
