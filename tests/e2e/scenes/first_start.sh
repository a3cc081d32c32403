#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The first start without a save file writes the thirteen default records in
# their order; the title shows them.
. "$(dirname "$0")/scenes_lib.sh"
sc_setup "$@"
e2e_start_game
for _ in $(seq 1 50); do [ -s "$GAME_RUN/save.dat" ] && break; sleep 0.1; done
expected='EASY = 215999
NORMAL = 215999
HARD = 215999
HELL = 215999
EASY_SCORE = 0
NORMAL_SCORE = 0
HARD_SCORE = 0
HELL_SCORE = 0
HELL_CLEAR = false
EASY_GRADE = 0
NORMAL_GRADE = 0
HARD_GRADE = 0
HELL_GRADE = 0'
[ "$(cat "$GAME_RUN/save.dat")" = "$expected" ] || e2e_fail "save file: $(cat "$GAME_RUN/save.dat")"
[ "$(tail -c 1 "$GAME_RUN/save.dat" | od -An -c | tr -d ' ')" = '\n' ] || e2e_fail "last line not ended"

sleep 2.5  # the title types itself
sc_shot title
sc_click_at 320 100
sc_move 320 250
sleep 0.5
sc_shot menu
# No STAFF row before a HELL clear.
[ "$(sc_white_pixels 120 400 200 24 menu)" -lt 20 ] || e2e_fail "a STAFF row before any HELL clear"
[ "$(sc_white_pixels 120 240 400 24 menu)" -gt 200 ] || e2e_fail "no EASY row in the menu"

e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS"
echo "PASS"
