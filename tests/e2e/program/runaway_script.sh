#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A stage script that never gives control back: holding Escape, closing the
# window and SIGTERM still end the game with status 0 and the quit line, and
# a turn left alone ends the run after the 2 s budget with a message naming
# the script. The same for a loop of BGM2 calls under pcall, whose one-second
# holds each take a quit request the pcall catches.
. "$(dirname "$0")/../scenes/scenes_lib.sh"
sc_setup "$@"

busy='print("turn") while true do end'
waiting='print("turn") while true do WAIT(1) end'
fading='print("turn") while true do pcall(BGM2, "stage1.ogg") end'

# Starts the game on the EASY stage SCRIPT and waits for its first turn.
start_runaway() {
    sc_stage easy "$1"
    printf 'line of an earlier run\n' >"$GAME_RUN/run.log"
    e2e_start_game
    sc_choose_row 250
    sc_wait_turns 1 20
    sleep 0.3
    kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended in the runaway turn"
}

start_runaway "$busy"
e2e_pointer_to_window
e2e_hold_key Escape 400
e2e_wait_exit 10
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS after Escape"
e2e_assert_quit_log
e2e_log "while true do end, Escape held: ok"

start_runaway "$waiting"
e2e_stop_game TERM
e2e_wait_exit 10
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS after SIGTERM"
e2e_assert_quit_log
e2e_log "while true do WAIT(1) end, SIGTERM: ok"

start_runaway "$waiting"
e2e_close_window
e2e_wait_exit 10
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS after closing the window"
e2e_assert_quit_log
e2e_log "while true do WAIT(1) end, window closed: ok"

start_runaway "$busy"
e2e_wait_exit 10
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS after the turn budget"
expected="LevelManager: resource/level/easy/run.lua did not yield for 2 s"
[ "$(cat "$GAME_RUN/run.log")" = "$expected" ] ||
    e2e_fail "run.log after the turn budget: $(cat "$GAME_RUN/run.log")"
e2e_log "the 2 s budget: ok"

for stop in escape close TERM INT alone; do
    start_runaway "$fading"
    case $stop in
    # Held over the end of a hold, when the game looks at the keys.
    escape) e2e_hold_key Escape 1500 ;;
    close) e2e_close_window ;;
    alone) ;;
    *) e2e_stop_game "$stop" ;;
    esac
    e2e_wait_exit 10
    [ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS after $stop in a BGM2 loop"
    if [ $stop = alone ]; then
        [ "$(cat "$GAME_RUN/run.log")" = "$expected" ] ||
            e2e_fail "run.log after a BGM2 loop: $(cat "$GAME_RUN/run.log")"
    else
        e2e_assert_quit_log
    fi
    e2e_log "while true do pcall(BGM2, ...) end, $stop: ok"
done
echo "PASS"
