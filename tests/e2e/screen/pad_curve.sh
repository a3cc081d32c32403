#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The stick's speed curve in the real game, measured with the virtual pad on
# the title screen: the cursor's travel (from F12 shots) while the stick is
# held at a tilt, in pixels per second. Just outside the dead zone the cursor
# must move about a pixel a frame, and full tilt must still cross the screen
# in about 0.85 s. Prints one "curve:" line per tilt (the README's table).
. "$(dirname "$0")/screen_lib.sh"
ss_setup "$1" "$2"
e2e_start_xvfb
e2e_copy_game
ss_pad_start "$3"
e2e_start_game
e2e_pointer_to_window
sleep 0.3
ss_pad_push 0  # the menu: the cursor is drawn on every scene alike

# Holds the stick right at VALUE for SECONDS (timed by the pad itself) from
# x 40 and prints the pixels per second the cursor went.
speed_at() {
    local value=$1 secs=$2 x0 x1 n
    ss_pad_steer "curve_from" 40 240
    read -r x0 _ n < <(ss_green curve_from)
    ss_pad axis 0 "$value"
    ss_pad sleep "$secs"
    ss_pad axis 0 0
    sleep "$(awk "BEGIN { print $secs + 0.3 }")"
    ss_f12 curve_to
    read -r x1 _ n < <(ss_green curve_to)
    [ "$n" -gt 20 ] || e2e_fail "no cursor"
    awk "BEGIN { printf \"%d\", ($x1 - $x0) / $secs }"
}

fine=""
for pct in 26 28 31 37 45 60 80 100; do
    value=$((32767 * pct / 100))
    secs=1
    [ "$pct" -ge 60 ] && secs=0.5
    v=$(speed_at "$value" "$secs")
    echo "curve: tilt $pct % ($value): $v px/s"
    [ "$pct" -eq 26 ] && fine=$v
done
# Full tilt from the left edge: where the cursor is after 0.85 s.
ss_pad_steer curve_from 0 240
read -r x0 _ _ < <(ss_green curve_from)
ss_pad axis 0 32767
ss_pad sleep 0.85
ss_pad axis 0 0
sleep 1.2
ss_f12 curve_to
read -r x1 _ _ < <(ss_green curve_to)
echo "curve: full tilt for 0.85 s: from x $x0 to x $x1"
[ "$fine" -ge 45 ] || e2e_fail "just outside the dead zone the cursor moves $fine px/s"
[ "$x1" -ge 600 ] || e2e_fail "full tilt went from $x0 to $x1 in 0.85 s"
e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS"
echo "PASS"
