# SPDX-License-Identifier: MIT
# Helpers of the screen, focus and pad end-to-end tests, on top of the shared
# library of tests/e2e. Pictures go to $SCREEN_SHOTS when it is set (kept),
# otherwise to the test's temporary folder.
#
#   ss_setup GAME_DIR X11PROBE     e2e_init, the shots folder
#   ss_ppm NAME                    the PPM of $SS_SHOTS/NAME.png (probe.py reads PPM)
#   ss_probe ARGS...               probe.py ARGS
#   ss_root_shot NAME              the whole X screen as $SS_SHOTS/NAME.png
#   ss_f12 NAME                    F12, then the game's own file as $SS_SHOTS/NAME.png
#   ss_green NAME                  "X Y COUNT" of the game cursor's green in a shot
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

SS_DIR=$(dirname "${BASH_SOURCE[0]}")

ss_setup() {
    e2e_init "$@"
    SS_SHOTS=${SCREEN_SHOTS:-$E2E_TMP/shots}
    mkdir -p "$SS_SHOTS"
}

ss_ppm() {
    [ -f "$E2E_TMP/$1.ppm" ] || convert "$SS_SHOTS/$1.png" "ppm:$E2E_TMP/$1.ppm" ||
        e2e_fail "cannot convert $1"
    echo "$E2E_TMP/$1.ppm"
}

ss_probe() { python3 "$SS_DIR/probe.py" "$@"; }

ss_root_shot() {
    rm -f "$E2E_TMP/$1.ppm"
    import -window root "$SS_SHOTS/$1.png" || e2e_fail "X capture $1"
    e2e_log "screen $SS_SHOTS/$1.png"
}

ss_f12() {
    local shot="$GAME_RUN/tarnshot.bmp" i
    rm -f "$shot" "$E2E_TMP/$1.ppm"
    e2e_hold_key F12 100
    for i in $(seq 1 50); do [ -s "$shot" ] && break; sleep 0.1; done
    [ -s "$shot" ] || e2e_fail "F12 wrote no tarnshot.bmp"
    sleep 0.3
    convert "$shot" "$SS_SHOTS/$1.png" || e2e_fail "cannot convert the screenshot $1"
    e2e_log "screenshot $SS_SHOTS/$1.png ($(e2e_bmp_info "$shot"))"
}

ss_green() { ss_probe green "$(ss_ppm "$1")"; }

# The game cursor must be drawn within 6 pixels of game point (X, Y).
ss_assert_cursor_at() {
    local name=$1 x=$2 y=$3 gx gy n
    read -r gx gy n < <(ss_green "$name")
    e2e_log "cursor in $name at $gx,$gy ($n green pixels), expected $x,$y"
    [ "$n" -gt 20 ] || e2e_fail "no game cursor in $name"
    [ $((gx - x)) -le 6 ] && [ $((x - gx)) -le 6 ] && [ $((gy - y)) -le 6 ] &&
        [ $((y - gy)) -le 6 ] || e2e_fail "cursor at $gx,$gy in $name, expected $x,$y"
}
