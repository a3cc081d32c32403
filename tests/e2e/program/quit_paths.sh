#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Closing the window and SIGTERM end the game like Escape: status 0 and a
# run.log (emptied at start) holding only the quit line.
. "$(dirname "$0")/../lib.sh"
e2e_init "$@"
e2e_start_xvfb

e2e_copy_game
printf 'line of an earlier run\n' >"$GAME_RUN/run.log"
e2e_start_game
e2e_close_window
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS after closing the window"
e2e_assert_quit_log
e2e_log "window close: ok"

printf 'line of an earlier run\n' >"$GAME_RUN/run.log"
e2e_start_game
e2e_stop_game TERM
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS after SIGTERM"
e2e_assert_quit_log
e2e_log "SIGTERM: ok"
echo "PASS"
