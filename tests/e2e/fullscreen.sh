#!/usr/bin/env bash
# Any argument, even an empty one, opens full screen with the cursor hidden.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_xvfb
e2e_start_game ""

read -r sw sh < <(xdotool getdisplaygeometry)
[ "$(e2e_window_size)" = "${sw}x${sh}" ] || e2e_fail "window $(e2e_window_size), screen ${sw}x${sh}"
e2e_pointer_to_window
[ "$("$X11PROBE" cursor)" = "hidden" ] || e2e_fail "cursor shown in full screen"

e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS after Escape"
e2e_assert_quit_log
echo "PASS"
