#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every shipped stage in the real game, chosen from the title menu: its own
# script plays out fast (shortened waits), through every section to its END,
# and the stage runs on to its time over. run.log stays empty; Escape then
# quits with the quit line only. One game per stage, so a slow machine does
# not run into the game's time-out.
. "$(dirname "$0")/stages_lib.sh"
sc_setup "$@"
for stage in $ST_STAGES; do st_fast "$stage"; done

set -- $ST_ROWS
for stage in $ST_STAGES; do
    row=$1
    shift
    e2e_start_game
    sleep 0.5
    sc_choose_row "$row"
    st_wait_count end 1 60
    [ "$(st_count boss)" -eq 1 ] || e2e_fail "$stage: $(st_count boss) boss tracks"
    e2e_log "$stage: the script reached its END"
    st_wait_still 60
    sleep 1.5
    sc_shot "time_over_$stage"
    [ "$(sc_white_pixels 160 200 300 48 "time_over_$stage")" -gt 200 ] ||
        e2e_fail "$stage: no TIME OVER text"
    st_assert_clean_log
    e2e_log "$stage: time over, run.log empty"
    e2e_hold_key Escape 300
    e2e_wait_exit
    [ "$GAME_STATUS" -eq 0 ] || e2e_fail "$stage: status $GAME_STATUS"
    e2e_assert_quit_log
done
echo "PASS"
