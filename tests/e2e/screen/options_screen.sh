#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The options screen of the real game on a 1920 x 1080 desktop, by the
# keyboard: o opens it over the 2 x window, F1 shows the help over it; the
# window scale row shrinks the window to 1 x at once with the cursor on the
# same game pixel, the full screen row opens the desktop's size and closes
# it again, the effects volume row changes; o leaves and writes options.ini
# beside the save file, and the next start opens at the scale it holds.
# Shots (options and help at 1 x and 2 x) go to $SCREEN_SHOTS when set.
. "$(dirname "$0")/screen_lib.sh"
ss_setup "$@"
E2E_SCREEN=1920x1080 e2e_start_xvfb
e2e_copy_game
rm -f "$GAME_RUN/options.ini"

# Up to 10 s: a new video mode on a loaded machine (a context made again)
# can take seconds.
wait_size() {
    local want=$1 i
    for i in $(seq 1 100); do
        [ "$(e2e_window_size)" = "$want" ] && return 0
        sleep 0.1
    done
    e2e_fail "window of $(e2e_window_size), expected $want"
}
key() {
    e2e_hold_key "$1" 120
    sleep 0.15
}
# The window as the player sees it.
window_shot() {
    import -window "$GAME_WIN" "$SS_SHOTS/$1.png" || e2e_fail "X capture $1"
    e2e_log "window $SS_SHOTS/$1.png"
}

e2e_start_game
wait_size 1280x960
# The pointer on game pixel (200, 300): a row of the options screen's
# labels, away from the values the rows change.
xdotool mousemove --window "$GAME_WIN" $((2 * 200 + 1)) $((2 * 300 + 1))
sleep 0.3
key o
sleep 0.3
window_shot options_2x
key F1
sleep 0.3
window_shot help_2x
ss_f12 help_f12
key F1

# WINDOW SCALE is the third row: 1 x at once, the cursor where it was.
key Down
key Down
key Left
wait_size 640x480
sleep 0.3
ss_f12 options_1x_f12
ss_assert_cursor_at options_1x_f12 200 300
window_shot options_1x
key F1
sleep 0.3
window_shot help_1x
key F1

# FULL SCREEN: the desktop's size, then the window again.
key Down
key Return
wait_size 1920x1080
sleep 0.3
ss_f12 options_full_f12
ss_assert_cursor_at options_full_f12 200 300
# The picture fills its place at 2 x, centred on black.
ss_root_shot options_full
root=$(ss_ppm options_full)
[ "$(ss_probe mean "$root" 320 60 1280 960)" -ge 8 ] || e2e_fail "the full screen picture is black"
[ "$(ss_probe max "$root" 0 0 320 1080)" -le 2 ] || e2e_fail "the left border is not black"
key Return
wait_size 640x480
sleep 0.3
window_shot options_back_1x
convert "$SS_SHOTS/options_back_1x.png" "ppm:$E2E_TMP/back.ppm" || e2e_fail "convert"
[ "$(ss_probe mean "$E2E_TMP/back.ppm" 0 0 640 480)" -ge 8 ] || e2e_fail "the window is black"

# EFFECTS VOLUME, three rows up, one step down.
key Up
key Up
key Up
key Left
key o
sleep 0.3
[ -f "$GAME_RUN/options.ini" ] || e2e_fail "leaving the options wrote no options.ini"
got=$(cat "$GAME_RUN/options.ini")
[ "$got" = "$(printf 'SE_VOLUME = 112\nWINDOW_SCALE = 1')" ] || e2e_fail "options.ini holds: $got"
e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS"
e2e_assert_quit_log

# The next start reads it: a 1 x window on the same desktop.
e2e_start_game
wait_size 640x480
e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS"
echo "PASS"
