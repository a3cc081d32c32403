#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game played from a recorded run (runelle2-drive, the game with the
# run in place of the devices) ends with the score, time and grade the
# headless game recorded for it, saved in the save file like any run's
# records.
#   replay_drive.sh GAME_DIR X11PROBE RUN DRIVE
#     RUN: tests/data/replays/easy-1, without .rpl / .digest
#     DRIVE: the runelle2-drive program, run in the copy in place of runelle2
. "$(dirname "$0")/../lib.sh"
run=$3
drive=$4
e2e_init "$1" "$2"
e2e_start_xvfb
e2e_copy_game

read -r _ score _ time _ grade <"$run.digest"
cp "$run.rpl" "$E2E_TMP/run.rpl"
cp "$drive" "$GAME_RUN/runelle2" || e2e_fail "cannot copy $drive"
e2e_start_game "$E2E_TMP/run.rpl"

save_value() { sed -n "s/^$1 = //p" "$GAME_RUN/save.dat" 2>/dev/null; }
deadline=$((SECONDS + 100))
until [ "$(save_value EASY_SCORE)" = "$score" ]; do
    kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended before saving the score"
    [ $SECONDS -lt $deadline ] || e2e_fail "EASY_SCORE is '$(save_value EASY_SCORE)', not $score after 100 s"
    sleep 0.2
done
[ "$(save_value EASY)" = "$time" ] || e2e_fail "EASY is '$(save_value EASY)', not $time"
[ "$(save_value EASY_GRADE)" = "$grade" ] || e2e_fail "EASY_GRADE is '$(save_value EASY_GRADE)', not $grade"
e2e_log "score $score, time $time, grade $grade as recorded"

e2e_close_window
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS after closing the window"
e2e_assert_quit_log
echo "PASS"
