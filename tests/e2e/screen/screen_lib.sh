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
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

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
    # Written once its size stops growing.
    local size last=-1
    for i in $(seq 1 100); do
        size=$(stat -c %s "$shot" 2>/dev/null || echo 0)
        [ "$size" -gt 54 ] && [ "$size" -eq "$last" ] && break
        last=$size
        sleep 0.05
    done
    [ -s "$shot" ] || e2e_fail "F12 wrote no tarnshot.bmp"
    convert "$shot" "$SS_SHOTS/$1.png" || e2e_fail "cannot convert the screenshot $1"
    e2e_log "screenshot $SS_SHOTS/$1.png ($(e2e_bmp_info "$shot"))"
}

ss_green() { ss_probe green "$(ss_ppm "$1")"; }

# The game cursor must be drawn within 10 pixels of game point (X, Y) (its
# centre is estimated from the cross among the ring's pieces).
ss_assert_cursor_at() {
    local name=$1 x=$2 y=$3 gx gy n
    read -r gx gy n < <(ss_green "$name")
    e2e_log "cursor in $name at $gx,$gy ($n green pixels), expected $x,$y"
    [ "$n" -gt 20 ] || e2e_fail "no game cursor in $name"
    [ $((gx - x)) -le 10 ] && [ $((x - gx)) -le 10 ] && [ $((gy - y)) -le 10 ] &&
        [ $((y - gy)) -le 10 ] || e2e_fail "cursor at $gx,$gy in $name, expected $x,$y"
}

# ---- the virtual pad ----
#   ss_pad_start SHIM       start virtual_pad.py; the game started next opens it
#                           (SDL_JOYSTICK_DEVICE and LD_PRELOAD of SHIM in E2E_GAME_ENV)
#   ss_pad CMD...           one command to the pad (axis N V | button N 0|1 | sleep S)
#   ss_pad_push N           hold button N for about 8 frames, then release it
#   ss_pad_steer NAME X Y [NEAR]  tilt the stick until the game's cursor (found
#                           in F12 shots named NAME) is within NEAR (8) pixels of X, Y
#   ss_pad_choose_easy NAME from the title: button 0, the stick to the EASY
#                           row, button 0
ss_pad_start() {
    local shim=$1 i
    mkfifo "$E2E_TMP/pad.in"
    python3 "$SS_DIR/virtual_pad.py" "$E2E_TMP/pad.path" <"$E2E_TMP/pad.in" &
    exec 7>"$E2E_TMP/pad.in"
    for i in $(seq 1 50); do [ -s "$E2E_TMP/pad.path" ] && break; sleep 0.1; done
    [ -s "$E2E_TMP/pad.path" ] || e2e_fail "the virtual pad did not start"
    E2E_GAME_ENV="SDL_JOYSTICK_DEVICE=$(cat "$E2E_TMP/pad.path") LD_PRELOAD=$(realpath "$shim")"
    E2E_GAME_ENV="$E2E_GAME_ENV PAD_BUTTONS=4"
    e2e_log "virtual pad: $E2E_GAME_ENV"
}

ss_pad() { echo "$*" >&7; }

ss_pad_push() {
    ss_pad button "$1" 1
    sleep 0.13
    ss_pad button "$1" 0
    sleep 0.13
}

# A stick value for a distance to go: far is fast, near is a nudge.
ss_pad_tilt() {
    local d=$1 near=${2:-8} s=1
    [ "$d" -lt 0 ] && s=-1 && d=$((-d))
    if [ "$d" -le "$near" ]; then echo 0
    elif [ "$d" -le 16 ]; then echo $((s * 9000))
    elif [ "$d" -le 40 ]; then echo $((s * 17000))
    elif [ "$d" -le 120 ]; then echo $((s * 22000))
    else echo $((s * 32767)); fi
}

ss_pad_steer() {
    local name=$1 x=$2 y=$3 near=${4:-8} try gx gy n tx ty
    for try in $(seq 1 25); do
        ss_f12 "$name"
        read -r gx gy n < <(ss_green "$name")
        [ "$n" -gt 20 ] || e2e_fail "no game cursor in $name"
        tx=$(ss_pad_tilt $((x - gx)) "$near")
        ty=$(ss_pad_tilt $((y - gy)) "$near")
        if [ "$tx" -eq 0 ] && [ "$ty" -eq 0 ]; then
            e2e_log "pad: cursor at $gx,$gy after $try looks"
            return 0
        fi
        ss_pad axis 0 "$tx"
        ss_pad axis 1 "$ty"
        # Far away: hold longer (the stick accelerates). Close by: a short
        # nudge just outside the dead zone (the pointer then moves a pixel a
        # frame), so a narrow target is not stepped over.
        if [ "${tx#-}" -eq 32767 ] || [ "${ty#-}" -eq 32767 ]; then sleep 0.3
        elif [ "${tx#-}" -le 9000 ] && [ "${ty#-}" -le 9000 ]; then sleep 0.05
        else sleep 0.15; fi
        ss_pad axis 0 0
        ss_pad axis 1 0
        sleep 0.1
    done
    e2e_fail "the stick did not bring the cursor to $x,$y (it is at $gx,$gy)"
}

ss_pad_choose_easy() {
    ss_pad_push 0
    ss_pad_steer "$1" 320 258  # the EASY row: 240 to 279
    ss_pad_push 0
}
