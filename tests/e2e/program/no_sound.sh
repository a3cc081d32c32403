#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where no audio device opens the game still starts and plays, silent, and
# says once why there is no sound (SDL's own reason) on standard error and in
# run.log; a display that does not exist still ends the run at once with its
# reason and status 1.
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/../scenes/scenes_lib.sh"
e2e_init "$@"
e2e_start_xvfb
e2e_copy_game
rm -f "$GAME_RUN/save.dat"
# A stage that starts music and plays effects every turn.
sc_stage easy 'LIMIT(600)
BGM("stage1.ogg")
while true do print("turn") coroutine.yield() end'

for driver in nosuch dsp; do
    rm -f "$GAME_RUN/run.log"
    E2E_GAME_ENV="SDL_AUDIODRIVER=$driver"
    e2e_start_game
    sc_choose_row 250  # EASY
    sc_wait_turns 60
    sc_click_at 320 240  # a blast: the shot's sound
    n=$(sc_turns)
    sc_wait_turns $((n + 30))
    e2e_hold_key Escape 300
    e2e_wait_exit
    [ "$GAME_STATUS" -eq 0 ] || e2e_fail "$driver: status $GAME_STATUS"
    notice=$(grep -c "^Tarn_init: no sound: ." "$GAME_OUT")
    [ "$notice" -eq 1 ] || e2e_fail "$driver: the no-sound line came $notice times"
    reason=$(grep "^Tarn_init: no sound: " "$GAME_OUT")
    e2e_log "$driver: $reason"
    [ "$(cat "$GAME_RUN/run.log")" = "$reason
dTarn system quit." ] || e2e_fail "$driver: run.log is $(cat "$GAME_RUN/run.log")"
    grep -qx "dTarn system quit." "$GAME_OUT" || e2e_fail "$driver: no quit line"
done

# No display at all: nothing to play on.
(cd "$GAME_RUN" && DISPLAY=:9999 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    timeout -s TERM 30 ./runelle2 >"$GAME_OUT" 2>&1)
GAME_STATUS=$?
e2e_log "no display: status $GAME_STATUS, $(cat "$GAME_OUT")"
[ "$GAME_STATUS" -eq 1 ] || e2e_fail "no display: status $GAME_STATUS"
[ "$(cat "$GAME_OUT")" = "Tarn_init: Couldn't initialize SDL" ] ||
    e2e_fail "no display: output $(cat "$GAME_OUT")"
[ "$(tail -n 1 "$GAME_RUN/run.log")" = "Tarn_init: Couldn't initialize SDL" ] ||
    e2e_fail "no display: run.log ends $(tail -n 1 "$GAME_RUN/run.log")"
echo "PASS"
