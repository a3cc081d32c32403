#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The options screen of the real game worked by a virtual pad alone (the
# mouse never moves): button 4 opens it, the stick chooses the rows, button
# 1 turns the music down and the window to 1 x at once, button 0 on FIRE PAD
# waits for the new button, which then leaves the screen on BACK; the
# options file holds the three changes.
. "$(dirname "$0")/screen_lib.sh"
ss_setup "$1" "$2"
E2E_SCREEN=1920x1080 e2e_start_xvfb
e2e_copy_game
rm -f "$GAME_RUN/options.ini"
ss_pad_start "$3"
E2E_GAME_ENV="$E2E_GAME_ENV PAD_BUTTONS=8"
e2e_start_game
e2e_pointer_to_window
sleep 0.3
[ "$(e2e_window_size)" = "1280x960" ] || e2e_fail "window of $(e2e_window_size)"

# Row i of the screen is 22 pixels high from y = 82: steer to its middle,
# within 4 pixels.
row_y() { echo $((93 + 22 * $1)); }
ss_pad_push 4
ss_pad_steer pad_music 200 "$(row_y 1)" 4
ss_pad_push 1
ss_pad_steer pad_scale 200 "$(row_y 2)" 4
ss_pad_push 1
sleep 0.5
[ "$(e2e_window_size)" = "640x480" ] || e2e_fail "window of $(e2e_window_size) after WINDOW SCALE"
ss_pad_steer pad_fire 200 "$(row_y 9)" 4
ss_pad_push 0
ss_pad_push 6
ss_pad_steer pad_back 120 "$(row_y 15)" 4
ss_pad_push 6
sleep 0.3
[ -f "$GAME_RUN/options.ini" ] || e2e_fail "leaving by the pad wrote no options.ini"
got=$(cat "$GAME_RUN/options.ini")
[ "$got" = "$(printf 'BGM_VOLUME = 112\nWINDOW_SCALE = 1\nPAD_BUTTON1 = 6')" ] ||
    e2e_fail "options.ini holds: $got"
e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS"
echo "PASS"
