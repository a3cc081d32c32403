#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Another program holds the save lock and does not let go (a second copy
# stopped, a slow network folder). The clear waits a few seconds at most,
# says the records were not saved (standard error, run.log, the result
# screen) and plays on; once the lock is free the title writes them. Held
# again, Escape held while a save waits ends the game at once.
. "$(dirname "$0")/scenes_lib.sh"
sc_setup "$@"
sc_instant_stages easy hell
e2e_start_game
sleep 0.5
[ -f "$GAME_RUN/save.dat" ] || e2e_fail "no save file at the start"
before=$(cat "$GAME_RUN/save.dat")

HOLDER=""
hold_lock() {
    flock -o "$GAME_RUN/save.dat.lock" sleep 120 &
    HOLDER=$!
    sleep 0.3
}
trap '[ -z "$HOLDER" ] || kill "$HOLDER" 2>/dev/null; e2e_cleanup' EXIT

hold_lock
sc_choose_row 250
deadline=$((SECONDS + 15))
until grep -q "could not be saved" "$GAME_OUT"; do
    [ $SECONDS -lt $deadline ] || e2e_fail "no word of the unsaved records"
    kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended"
    sleep 0.2
done
[ "$(cat "$GAME_RUN/save.dat")" = "$before" ] || e2e_fail "the save file changed under a held lock"
e2e_log "the clear's save gave up and said so"
sleep 9  # slow motion and the count-down
sc_shot unsaved
sc_click_at 320 240  # confirm: the score's save waits again
sleep 8              # its wait, and the result fades in
sc_shot unsaved_result
kill "$HOLDER"
HOLDER=""
sc_click_at 320 240  # back to the title, which writes the kept records
sc_wait_save EASY 2 10
sc_wait_save EASY_SCORE 67000 10
e2e_log "the kept records were written once the lock was free"

hold_lock
sc_choose_row 370
sleep 1.5  # the clear, and its save waiting for the lock
started=$SECONDS
e2e_hold_key Escape 300
e2e_wait_exit 4
e2e_log "Escape ended the game in $((SECONDS - started)) s while a save waited"
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS"
grep -q "could not be saved" "$GAME_RUN/run.log" || e2e_fail "run.log does not say it"
[ "$(tail -n 1 "$GAME_RUN/run.log")" = "dTarn system quit." ] || e2e_fail "run.log ends: $(tail -n 1 "$GAME_RUN/run.log")"
echo "PASS"
