#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Screenshots of the shipped stages in the real game: for every stage one of
# its busiest waves and each of its bosses, reached by skipping the script
# ahead (nothing is placed until the chosen moment), then played as shipped
# for a few seconds while the pointer sweeps the screen and fires now and
# then. The pictures are written as PNG to OUT_DIR (default ./stage_shots).
#   bash tests/e2e/stages/stages_shots.sh GAME_DIR [OUT_DIR]
. "$(dirname "$0")/stages_lib.sh"
SCENES_SHOTS=$(realpath -m "${2:-stage_shots}")
SC_SHOTS=$SCENES_SHOTS
sc_setup "$1"
ORIGINAL="$E2E_TMP/original"
cp -R "$GAME_RUN/resource/level" "$ORIGINAL"

# Sweeps the pointer over the screen for about SECS seconds, firing every
# other step and warping now and then.
sweep() {
    local secs=$1 i x y
    for i in $(seq 1 $((secs * 2))); do
        x=$((80 + (i * 157) % 480))
        y=$((80 + (i * 97) % 320))
        xdotool mousemove --window "$GAME_WIN" "$x" "$y"
        if [ $((i % 2)) -eq 0 ]; then e2e_click 1 60; fi
        if [ $((i % 7)) -eq 0 ]; then e2e_click 3 60; fi
        sleep 0.35
    done
}

# $1 stage, $2 row, $3 picture name, $4 seconds to play, then the skip
# function and its arguments.
shoot() {
    local stage=$1 row=$2 name=$3 secs=$4
    shift 4
    rm -rf "$GAME_RUN/resource/level/$stage"
    cp -R "$ORIGINAL/$stage" "$GAME_RUN/resource/level/$stage"
    "$@"
    # A game of its own for every picture.
    e2e_start_game
    sleep 0.5
    sc_choose_row "$row"
    st_wait_count live 1 30
    sweep "$secs"
    sc_shot "$name"
    st_assert_clean_log
    e2e_hold_key Escape 300
    e2e_wait_exit
    e2e_assert_quit_log
}

shoot easy 250 easy_busy 6 st_skip easy gate.fmf
shoot easy 250 easy_midboss_lancer 6 st_skip_boss easy 1
shoot easy 250 easy_boss_gunship 7 st_skip_boss easy 2
shoot normal 290 normal_busy 6 st_skip normal dormant.fmf
shoot normal 290 normal_midboss_gunship 6 st_skip_boss normal 1
shoot normal 290 normal_boss_carrier 8 st_skip_boss normal 2
shoot hard 330 hard_busy 6 st_skip hard minefield.fmf
shoot hard 330 hard_midboss_hunter 7 st_skip_boss hard 1
shoot hard 330 hard_boss_lancer 8 st_skip_boss hard 2
shoot hell 370 hell_busy 6 st_skip hell hive.fmf
shoot hell 370 hell_midboss_hunter 7 st_skip_boss hell 1
shoot hell 370 hell_midboss_lancer 7 st_skip_boss hell 2
shoot hell 370 hell_final_twins 8 st_skip_boss hell 3
echo "PASS: pictures in $SC_SHOTS"
