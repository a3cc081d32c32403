#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window: its title and size, the cursor hotkey, F12 screenshots of
# exactly the screen, and holding Escape to quit.
. "$(dirname "$0")/../lib.sh"
e2e_init "$@"
e2e_start_xvfb
e2e_start_game

[ "$(xdotool getwindowname "$GAME_WIN")" = "RUNELLE DRIVE 2" ] || e2e_fail "window title"
[ "$(e2e_window_size)" = "640x480" ] || e2e_fail "window size $(e2e_window_size), expected 640x480"

# The game draws its own cursor, so the system arrow starts hidden over the
# window too; F10 shows it and hides it again.
e2e_pointer_to_window
[ "$("$X11PROBE" cursor)" = "hidden" ] || e2e_fail "system cursor shown over the game's own"
e2e_hold_key F10
sleep 0.2
[ "$("$X11PROBE" cursor)" = "shown" ] || e2e_fail "F10 did not show the cursor"
e2e_hold_key F10
sleep 0.2
[ "$("$X11PROBE" cursor)" = "hidden" ] || e2e_fail "second F10 did not hide the cursor"

shot="$GAME_RUN/tarnshot.bmp"

# F12, then the written file must be a 24-bit BMP of W x H that shows the
# screen the right way up: compared with what the X server shows, it is
# closer than its own mirror image.
check_screenshot() {
    local w=$1 h=$2 same mirror
    rm -f "$shot"
    e2e_hold_key F12
    for _ in $(seq 1 50); do [ -s "$shot" ] && break; sleep 0.1; done
    [ -s "$shot" ] || e2e_fail "F12 wrote no tarnshot.bmp"
    sleep 0.3
    [ "$(e2e_bmp_info "$shot")" = "$w $h 24" ] || e2e_fail "screenshot header: $(e2e_bmp_info "$shot")"
    import -window "$GAME_WIN" "$E2E_TMP/x.png" || e2e_fail "X capture"
    convert "$shot" -flip "$E2E_TMP/flipped.png"
    same=$(compare -metric RMSE "$shot" "$E2E_TMP/x.png" null: 2>&1 | awk '{ print $1 }')
    mirror=$(compare -metric RMSE "$E2E_TMP/flipped.png" "$E2E_TMP/x.png" null: 2>&1 | awk '{ print $1 }')
    e2e_log "screenshot ${w}x${h}: distance to the screen $same, of its mirror image $mirror"
    awk -v s="$same" -v m="$mirror" 'BEGIN { exit !(s < m) }' ||
        e2e_fail "screenshot upside down or not the screen"
}
check_screenshot 640 480

# A second F12 replaces the first file.
first=$(stat -c %.9Y "$shot")
sleep 0.2
e2e_hold_key F12
for _ in $(seq 1 50); do [ "$(stat -c %.9Y "$shot")" != "$first" ] && break; sleep 0.1; done
[ "$(stat -c %.9Y "$shot")" != "$first" ] || e2e_fail "second F12 did not rewrite tarnshot.bmp"

e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS after Escape"
e2e_assert_quit_log

# A window taller than wide: the screenshot still holds the whole screen.
ini="$GAME_RUN/resource/level/game.ini"
sed -i -e 's/^WIDTH *=.*/WIDTH = 320/' -e 's/^HEIGHT *=.*/HEIGHT = 560/' "$ini"
e2e_start_game
[ "$(e2e_window_size)" = "320x560" ] || e2e_fail "window size $(e2e_window_size), expected 320x560"
e2e_pointer_to_window
check_screenshot 320 560
e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS after Escape"
echo "PASS"
