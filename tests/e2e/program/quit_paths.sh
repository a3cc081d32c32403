#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Closing the window and SIGTERM end the game like Escape: status 0 and a
# run.log (emptied at start) holding only the quit line. The game catches
# SIGINT and SIGTERM but, SDL's parachute left out, not SIGQUIT or SIGSEGV:
# SIGQUIT takes its default action and ends the game at once.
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

# Caught signals, as the kernel lists them: bit n-1 of SigCgt for signal n.
caught() { awk '/^SigCgt:/ { print $2 }' "/proc/$GAME_PID/status"; }
has_bit() { [ $(((0x$1 >> ($2 - 1)) & 1)) -eq 1 ]; }
ulimit -c 0
e2e_start_game
mask=$(caught)
has_bit "$mask" 2 && has_bit "$mask" 15 || e2e_fail "SIGINT and SIGTERM not caught: $mask"
for sig in 3 11 7 8; do
    ! has_bit "$mask" $sig || e2e_fail "signal $sig is caught (SigCgt $mask)"
done
e2e_stop_game QUIT
e2e_wait_exit
[ "$GAME_STATUS" -eq $((128 + 3)) ] || e2e_fail "status $GAME_STATUS after SIGQUIT"
e2e_log "SIGQUIT: ok"
echo "PASS"
