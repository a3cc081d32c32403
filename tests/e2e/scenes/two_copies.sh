#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two copies of the game in one folder, each on its own display: B starts a
# HELL stage (reading the records), A then clears EASY and saves it, B
# clears HELL after that. B's save must not write its stale EASY record over
# A's: the saves merge with the file on disk under a lock.
. "$(dirname "$0")/scenes_lib.sh"
sc_setup "$@"
sc_stage easy 'LIMIT(60)
END()
coroutine.yield()'
# About 8 s of turns before the clear, time for A to clear EASY.
sc_stage hell 'LIMIT(60)
for i = 1, 480 do print("turn") coroutine.yield() end
END()
coroutine.yield()'

GAME_OUT="$E2E_TMP/b.log"
e2e_start_game
B_TIMEOUT=$E2E_TIMEOUT_PID B_PID=$GAME_PID B_WIN=$GAME_WIN B_XVFB=$E2E_XVFB_PID B_DISPLAY=$DISPLAY
trap 'kill -KILL "$B_TIMEOUT" "$B_PID" 2>/dev/null; kill "$B_XVFB" 2>/dev/null; e2e_cleanup' EXIT
sc_choose_row 370
sc_wait_turns 1 20
e2e_log "B plays HELL"

GAME_OUT="$E2E_TMP/a.log"
e2e_start_xvfb
e2e_start_game
sc_choose_row 250
sc_wait_save EASY 2 20
e2e_log "A saved EASY = 2"

deadline=$((SECONDS + 40))
while [ "$(sc_save HELL)" = 215999 ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "B did not clear HELL"
    sleep 0.2
done
e2e_log "B saved HELL = $(sc_save HELL)"
[ "$(sc_save EASY)" = 2 ] || e2e_fail "B's save lowered A's EASY record to $(sc_save EASY)"
[ "$(sc_save HELL_CLEAR)" = true ] || e2e_fail "HELL_CLEAR not saved"

e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "A: status $GAME_STATUS"
DISPLAY=$B_DISPLAY GAME_WIN=$B_WIN GAME_PID=$B_PID E2E_TIMEOUT_PID=$B_TIMEOUT
e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "B: status $GAME_STATUS"
echo "PASS"
