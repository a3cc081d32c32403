# SPDX-License-Identifier: MIT
# Helpers of the scene end-to-end tests, on top of the shared library of
# tests/e2e. Stage scripts written by these tests print one line per turn
# ("turn N"), so the game's standard output tells whether the play state is
# running.
#
#   sc_stage FOLDER LUA        write resource/level/FOLDER/run.lua in the game copy
#   sc_instant_stages FOLDER...  a stage that ends in its first turn (clear time 2,
#                              score 67000, grade 5) in each folder
#   sc_move X Y                move the pointer to window coordinates
#   sc_click_at X Y [BUTTON]   move there, then press and release (about 10 frames)
#   sc_key KEY                 press a key for about 10 frames
#   sc_turns                   how many "turn" lines the stage printed so far
#   sc_wait_turns N [SECS]     wait until at least N turns were printed
#   sc_save KEY                the value of KEY in the save file ("" when absent)
#   sc_wait_save KEY VALUE [SECS]
#   sc_shot NAME               F12, then the screenshot as $SC_SHOTS/NAME.png
#   sc_white_pixels X Y W H NAME   near-white pixels of a region of a screenshot
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

SC_SHOTS=${SCENES_SHOTS:-}

sc_setup() {
    e2e_init "$@"
    [ -n "$SC_SHOTS" ] || SC_SHOTS="$E2E_TMP/shots"
    mkdir -p "$SC_SHOTS"
    e2e_start_xvfb
    e2e_copy_game
    rm -f "$GAME_RUN/save.dat"
}

sc_stage() {
    mkdir -p "$GAME_RUN/resource/level/$1"
    printf '%s\n' "$2" >"$GAME_RUN/resource/level/$1/run.lua"
}

sc_instant_stages() {
    local folder
    for folder in "$@"; do
        sc_stage "$folder" 'print("turn")
LIMIT(60)
END()
coroutine.yield()'
    done
}

sc_move() {
    xdotool mousemove --window "$GAME_WIN" "$1" "$2" || e2e_fail "mousemove $1 $2"
    sleep 0.15
}

sc_click_at() {
    sc_move "$1" "$2"
    e2e_click "${3:-1}" 170
    sleep 0.15
}

sc_key() {
    e2e_hold_key "$1" 170
    sleep 0.15
}

sc_turns() { grep -c '^turn' "$GAME_OUT" 2>/dev/null || true; }

sc_wait_turns() {
    local n=$1 secs=${2:-20} deadline
    deadline=$((SECONDS + secs))
    while [ "$(sc_turns)" -lt "$n" ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "the stage printed $(sc_turns) turns, waited for $n"
        kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended"
        sleep 0.1
    done
}

sc_save() {
    [ -f "$GAME_RUN/save.dat" ] || return 0
    awk -F' = ' -v k="$1" '$1 == k { print $2 }' "$GAME_RUN/save.dat"
}

sc_wait_save() {
    local key=$1 value=$2 secs=${3:-20} deadline
    deadline=$((SECONDS + secs))
    while [ "$(sc_save "$key")" != "$value" ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "save file: $key = '$(sc_save "$key")', waited for '$value'"
        kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended"
        sleep 0.1
    done
}

sc_shot() {
    local shot="$GAME_RUN/tarnshot.bmp" before=""
    [ -f "$shot" ] && before=$(stat -c %.9Y "$shot")
    e2e_hold_key F12 100
    local i
    for i in $(seq 1 50); do
        if [ -s "$shot" ] && [ "$(stat -c %.9Y "$shot")" != "$before" ]; then break; fi
        sleep 0.1
    done
    sleep 0.2
    convert "$shot" "$SC_SHOTS/$1.png" || e2e_fail "cannot convert the screenshot $1"
    e2e_log "screenshot $SC_SHOTS/$1.png"
}

sc_white_pixels() {
    convert "$SC_SHOTS/$5.png" -crop "$3x$4+$1+$2" +repage -fuzz 10% -fill black +opaque white \
        -format '%[fx:int(mean*w*h)]' info:
}

# Title -> menu -> the row at mouse height Y -> stage start (about 2 s).
sc_choose_row() {
    sc_click_at 320 100
    sc_move 320 "$1"
    sleep 0.2
    sc_click_at 320 "$1"
}
