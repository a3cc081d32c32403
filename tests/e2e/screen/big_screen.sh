#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A 1920 x 1080 desktop. Full screen: the desktop's own size, the 640 x 480
# picture at 2 x covering 960 of the 1080 rows, centred on black; the pointer
# maps back to game pixels; F12 still writes 640 x 480. A window: 2 x
# (1280 x 960), the same mapping without the border, the arrow hidden.
. "$(dirname "$0")/screen_lib.sh"
ss_setup "$@"
E2E_SCREEN=1920x1080 e2e_start_xvfb

# ---- full screen ----
e2e_start_game ""
[ "$(e2e_window_size)" = "1920x1080" ] || e2e_fail "full screen of $(e2e_window_size)"
xdotool mousemove $((320 + 2 * 200 + 1)) $((60 + 2 * 300 + 1))
sleep 0.5
ss_root_shot full_1920x1080
root=$(ss_ppm full_1920x1080)
[ "$(ss_probe size "$root")" = "1920 1080" ] || e2e_fail "screen capture size"
# Black borders: 320 columns each side, 60 rows above and below.
for r in "0 0 1920 60" "0 1020 1920 60" "0 60 320 960" "1600 60 320 960"; do
    # shellcheck disable=SC2086
    [ "$(ss_probe max "$root" $r)" -le 2 ] || e2e_fail "border $r is not black"
done
# The picture reaches its first and last rows and columns.
for r in "320 60 1280 2" "320 1018 1280 2" "320 60 2 960" "1598 60 2 960"; do
    # shellcheck disable=SC2086
    [ "$(ss_probe mean "$root" $r)" -ge 8 ] || e2e_fail "picture edge $r is black"
done
ss_f12 full_f12_title
[ "$(e2e_bmp_info "$GAME_RUN/tarnshot.bmp")" = "640 480 24" ] || e2e_fail "F12 size in full screen"
ss_assert_cursor_at full_f12_title 200 300
xdotool mousemove $((320 + 2 * 120)) $((60 + 2 * 430))
sleep 0.4
ss_f12 full_f12_cursor
ss_assert_cursor_at full_f12_cursor 120 430
# On the black border the cursor stops at the picture's edge.
xdotool mousemove 1900 $((60 + 2 * 240))
sleep 0.4
ss_f12 full_f12_edge
read -r gx gy _ < <(ss_green full_f12_edge)
[ "$gx" -ge 625 ] && [ $((gy - 240)) -le 16 ] && [ $((240 - gy)) -le 16 ] ||
    e2e_fail "cursor at $gx,$gy with the pointer on the right border"
e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS after Escape in full screen"

# ---- window ----
rm -f "$GAME_RUN/run.log"
e2e_start_game
[ "$(e2e_window_size)" = "1280x960" ] || e2e_fail "window of $(e2e_window_size), expected 1280x960"
xdotool mousemove --window "$GAME_WIN" $((2 * 300 + 1)) $((2 * 250 + 1))
sleep 0.4
[ "$("$X11PROBE" cursor)" = "hidden" ] || e2e_fail "system arrow shown over the window"
import -window "$GAME_WIN" "$SS_SHOTS/window_2x.png" || e2e_fail "X capture"
ss_f12 window_f12
[ "$(e2e_bmp_info "$GAME_RUN/tarnshot.bmp")" = "640 480 24" ] || e2e_fail "F12 size in a window"
ss_assert_cursor_at window_f12 300 250
# The window's picture is the screenshot at twice the size, compared coarsely
# (80 x 60) so that what moved between the two captures hardly counts: about
# 3,000 for the right picture, 5,000 for another moment of the title, 14,000
# for the picture at 1 x in the window's corner.
convert "$SS_SHOTS/window_f12.png" -scale 80x60! "$E2E_TMP/small_f12.png"
convert "$SS_SHOTS/window_2x.png" -scale 80x60! "$E2E_TMP/small_window.png"
d=$(compare -metric RMSE "$E2E_TMP/small_f12.png" "$E2E_TMP/small_window.png" null: 2>&1 |
    awk '{ print $1 }')
e2e_log "window against the screenshot: RMSE $d"
awk -v d="$d" 'BEGIN { exit !(d < 8000) }' || e2e_fail "the window is not the picture at 2 x ($d)"
e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS after Escape in a window"
e2e_assert_quit_log
echo "PASS"
