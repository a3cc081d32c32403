#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A played stage on the real binary, for the eye and as a smoke test: a row
# of enemies knocked into a chain, a knocked enemy absorbed into a ring of
# reflections, turrets firing, then a boss fight with the same moves. The
# screenshots (busy stage, boss fight, the clear and the result) are kept in
# $SCENES_SHOTS when it is set. Passes when the game ran it all without an
# error in run.log.
. "$(dirname "$0")/scenes_lib.sh"
sc_setup "$@"
sc_stage easy 'print("start")
LIMIT(60)
ENEMY_HP(1, 30)
ENEMY_HP(2, 30)
ENEMY_HP(3, 5)
ENEMY_HP(5, 30)
ENEMY_HP(15, 600)
APPEAR(20)
ENEMY(1, 420, 240)
for i = 0, 5 do ENEMY(1, 200 + 48 * i, 120) end
ENEMY(2, 90, 400)
ENEMY(2, 550, 400)
ENEMY(5, 120, 300)
ENEMY(5, 520, 300)
WAIT(300)
coroutine.yield()
print("boss")
ENEMY(15, 320, 110, 2)
ENEMY(1, 420, 240)
ENEMY(1, 250, 380)
ENEMY(1, 390, 380)
WAIT2(3600)
coroutine.yield()
END()
while true do coroutine.yield() end'
e2e_start_game
sleep 0.5
sc_choose_row 250
sleep 2.6  # the countdown, the intro and the enemies appearing

absorb_trick() {
    # Warp to the centre, then blast the enemy at (420, 240) from its right:
    # it flies into the player and is absorbed into reflections.
    sc_move 320 240
    sleep 0.1
    e2e_click 3 120
    sleep 0.4
    sc_click_at 452 240
}

# The aim resting near an enemy shows the dotted path a blast would give it.
sc_move 186 126
sleep 0.6
sc_shot shot_guide
absorb_trick
sc_click_at 172 120  # the row, from its left end: a chain to the right
sleep 0.25
sc_shot busy_stage
sleep 0.6
sc_shot busy_stage2

grep -q '^boss' "$GAME_OUT" || sleep 4
for _ in $(seq 1 100); do grep -q '^boss' "$GAME_OUT" && break; sleep 0.1; done
grep -q '^boss' "$GAME_OUT" || e2e_fail "the boss never came"
sleep 1
absorb_trick
sleep 0.3
sc_shot boss_fight
sleep 1.5
sc_click_at 250 350
sc_click_at 400 350
sleep 1
sc_shot boss_fight2
# Keep absorbing for a while; whatever happens, the game must go on.
for _ in 1 2 3 4; do absorb_trick; sleep 1; done
sc_shot late
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended during play"
[ ! -s "$GAME_RUN/run.log" ] || e2e_fail "run.log: $(cat "$GAME_RUN/run.log")"
e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS"
echo "PASS"
