#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Any argument, even an empty one, opens full screen with the cursor hidden:
# the game covers the whole screen with an override-redirect window.
. "$(dirname "$0")/../lib.sh"
e2e_init "$@"
e2e_start_xvfb
e2e_start_game ""

read -r sw sh < <(xdotool getdisplaygeometry)
covering=""
for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ { print $1 }'); do
    info=$(xwininfo -id "$id")
    if grep -q "IsViewable" <<<"$info" && grep -q "Override Redirect State: yes" <<<"$info" &&
        grep -q "Width: $sw\$" <<<"$info" && grep -q "Height: $sh\$" <<<"$info"; then
        covering=$id
    fi
done
[ -n "$covering" ] || e2e_fail "no full-screen window of ${sw}x${sh}: $(xwininfo -root -tree)"

xdotool mousemove $((sw / 2)) $((sh / 2))
sleep 0.2
[ "$("$X11PROBE" cursor)" = "hidden" ] || e2e_fail "cursor shown in full screen"

e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS after Escape"
e2e_assert_quit_log
echo "PASS"
