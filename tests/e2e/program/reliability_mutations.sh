#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Bad data never kills the game by a signal. The real game runs on mutated
# copies of its data: game.ini, the save file, an FMF formation and the
# stage script, each mutated a few times with a fixed seed (flipped bytes,
# cut files, lost lines, values at the edges of their types). Each run
# enters the EASY stage when the title comes up and is then stopped with
# SIGTERM; it must end with status 0 or 1, by itself or by that SIGTERM
# (a hang is a failure too), with its one line: "Error: ..." on standard
# output for status 1 (or, where the platform cannot start, its
# "Tarn_init: ..." line in run.log and on standard output), one message line
# in run.log for status 0.
#
# RELIABILITY_SEED changes the mutations; the default keeps them fixed.
. "$(dirname "$0")/../lib.sh"
e2e_init "$@"
e2e_start_xvfb
e2e_copy_game

RANDOM=${RELIABILITY_SEED:-4242}
ORIG="$E2E_TMP/orig"
mkdir -p "$ORIG"
INI="$GAME_RUN/resource/level/game.ini"
STAGE="$GAME_RUN/resource/level/easy"
cp "$INI" "$ORIG/game.ini"
[ -f "$STAGE/run.lua" ] && cp "$STAGE/run.lua" "$ORIG/run.lua"

runs=0
stopped=0
ended=0

rnd() { echo $((((RANDOM << 15) | RANDOM) % $1)); }

# Mutations of a file, in place.
flip_bytes() {  # FILE COUNT
    local file=$1 n=$2 size i off
    size=$(stat -c %s "$file")
    [ "$size" -gt 0 ] || return 0
    for i in $(seq 1 "$n"); do
        off=$(rnd "$size")
        printf "\\x$(printf %02x "$(rnd 256)")" |
            dd of="$file" bs=1 seek="$off" conv=notrunc status=none
    done
}
cut_file() {  # FILE
    truncate -s "$(rnd "$(stat -c %s "$1")")" "$1"
}
drop_line() {  # FILE
    local n
    n=$(wc -l <"$1")
    [ "$n" -gt 0 ] && sed -i "$(($(rnd "$n") + 1))d" "$1"
    return 0
}
# Replaces the value of a random "KEY = value" line with VALUE.
set_random_value() {  # FILE VALUE
    local n line
    n=$(grep -c '^[A-Z_0-9]* *=' "$1")
    line=$(grep -n '^[A-Z_0-9]* *=' "$1" | sed -n "$(($(rnd "$n") + 1))p" | cut -d: -f1)
    sed -i "${line}s/=.*/= $2/" "$1"
    e2e_log "  line $line: $(sed -n "${line}p" "$1")"
}

restore() {
    cp "$ORIG/game.ini" "$INI"
    rm -f "$GAME_RUN/save.dat" "$GAME_RUN/save.dat.tmp" "$GAME_RUN/run.log"
    if [ -f "$ORIG/run.lua" ]; then cp "$ORIG/run.lua" "$STAGE/run.lua"; fi
    rm -f "$STAGE/mutant.fmf"
}

# Title -> menu -> EASY, then a few seconds of the stage.
enter_easy() {
    local step
    for step in "320 100" "320 250"; do
        kill -0 "$GAME_PID" 2>/dev/null || return 0
        # shellcheck disable=SC2086
        xdotool mousemove --window "$GAME_WIN" $step 2>/dev/null || return 0
        sleep 0.2
        xdotool mousedown 1 2>/dev/null && sleep 0.17 && xdotool mouseup 1 2>/dev/null
        sleep 0.2
    done
    # The start count-down, the entry and some play.
    sleep 3.5
}

run_mutant() {  # WHAT
    local what=$1 log="$GAME_RUN/run.log" lines
    runs=$((runs + 1))
    e2e_launch
    if e2e_wait_window 15; then
        sleep 0.3
        enter_easy
        if kill -0 "$GAME_PID" 2>/dev/null; then
            kill -TERM "$GAME_PID"
            stopped=$((stopped + 1))
        else
            ended=$((ended + 1))
        fi
    else
        ended=$((ended + 1))
    fi
    e2e_wait_exit 15
    if [ "$GAME_STATUS" -ge 128 ]; then
        e2e_fail "$what: killed by signal $((GAME_STATUS - 128))"
    fi
    case "$GAME_STATUS" in
        1)
            # Broken settings: their one "Error: ..." line. A platform that
            # cannot start (a window size no video mode has): its one
            # "Tarn_init: ..." line, in run.log and on standard output.
            lines=$(wc -l <"$GAME_OUT")
            if [ "$lines" -eq 1 ] && grep -q '^Tarn_init: ' "$GAME_OUT"; then
                [ -f "$log" ] && grep -qxF "$(cat "$GAME_OUT")" "$log" ||
                    e2e_fail "$what: status 1 from Tarn_init without its run.log line"
            else
                [ "$lines" -eq 1 ] && grep -q '^Error: ' "$GAME_OUT" ||
                    e2e_fail "$what: status 1 without its one Error line"
            fi
            e2e_log "$what: status 1, $(cat "$GAME_OUT")"
            ;;
        0)
            [ -f "$log" ] || e2e_fail "$what: status 0 without run.log"
            lines=$(wc -l <"$log")
            [ "$lines" -eq 1 ] && [ -s "$log" ] || e2e_fail "$what: run.log is not one line"
            grep -qxF "$(cat "$log")" "$GAME_OUT" || e2e_fail "$what: message not on standard output"
            e2e_log "$what: status 0, $(cat "$log")"
            ;;
        *) e2e_fail "$what: status $GAME_STATUS" ;;
    esac
    restore
}

# ---- game.ini ---------------------------------------------------------------
restore
flip_bytes "$INI" 3
run_mutant "game.ini, 3 bytes flipped"
cut_file "$INI"
run_mutant "game.ini cut short"
drop_line "$INI"
drop_line "$INI"
run_mutant "game.ini without two lines"
printf '\0\377WIDTH\0= 640\r\r\n===\n' >>"$INI"
run_mutant "game.ini with binary junk at the end"
# Values the strict getters accept, at the edges of what the game expects.
for value in 0 2147483647 4294967296 0.0 99999999999999999999.9 1; do
    set_random_value "$INI" "$value"
    set_random_value "$INI" "$value"
    run_mutant "game.ini with two values = $value"
done

# ---- the save file ------------------------------------------------------------
# The first start writes the defaults; each run starts from a mutated copy.
run_mutant "first start (defaults written)"
printf 'EASY = 215999\nNORMAL = 215999\nHARD = 215999\nHELL = 215999\nEASY_SCORE = 0\nNORMAL_SCORE = 0\nHARD_SCORE = 0\nHELL_SCORE = 0\nHELL_CLEAR = false\nEASY_GRADE = 0\nNORMAL_GRADE = 0\nHARD_GRADE = 0\nHELL_GRADE = 0\n' >"$ORIG/save.dat"
for m in flip flip cut drop negative huge empty junk; do
    cp "$ORIG/save.dat" "$GAME_RUN/save.dat"
    case $m in
        flip) flip_bytes "$GAME_RUN/save.dat" 2 ;;
        cut) cut_file "$GAME_RUN/save.dat" ;;
        drop) drop_line "$GAME_RUN/save.dat" ;;
        negative) set_random_value "$GAME_RUN/save.dat" -5 ;;
        huge) set_random_value "$GAME_RUN/save.dat" 99999999999 ;;
        empty) : >"$GAME_RUN/save.dat" ;;
        junk) head -c 300 /dev/urandom >"$GAME_RUN/save.dat" ;;
    esac
    run_mutant "save file: $m"
done

# ---- an FMF formation ---------------------------------------------------------
fmf=$(ls "$STAGE"/*.fmf 2>/dev/null | head -n 1)
if [ -n "$fmf" ]; then
    cp "$fmf" "$ORIG/mutant.fmf"
    fmf_stage='print("turn")
LIMIT(60)
FMF("mutant.fmf")
WAIT(20)
coroutine.yield()
FMF("mutant.fmf")
WAIT(600)
coroutine.yield()'
    for m in flip flip header-size header-layers cut cut; do
        printf '%s\n' "$fmf_stage" >"$STAGE/run.lua"
        cp "$ORIG/mutant.fmf" "$STAGE/mutant.fmf"
        case $m in
            flip) flip_bytes "$STAGE/mutant.fmf" 4 ;;
            header-size)
                printf '\377\377\377\177' | dd of="$STAGE/mutant.fmf" bs=1 seek=$((8 + 4 * $(rnd 2))) conv=notrunc status=none
                ;;
            header-layers) printf '\377' | dd of="$STAGE/mutant.fmf" bs=1 seek=18 conv=notrunc status=none ;;
            cut) cut_file "$STAGE/mutant.fmf" ;;
        esac
        run_mutant "formation: $m"
    done
else
    e2e_log "no formation in the EASY stage: FMF mutations skipped"
fi

# ---- the stage script -----------------------------------------------------------
if [ -f "$ORIG/run.lua" ]; then
    for m in flip flip flip cut drop drop; do
        case $m in
            flip) flip_bytes "$STAGE/run.lua" 3 ;;
            cut) cut_file "$STAGE/run.lua" ;;
            drop) drop_line "$STAGE/run.lua" && drop_line "$STAGE/run.lua" ;;
        esac
        run_mutant "stage script: $m"
    done
else
    e2e_log "no EASY stage script: script mutations skipped"
fi

e2e_log "$runs runs: $ended ended by themselves, $stopped stopped by SIGTERM"
echo "PASS"
