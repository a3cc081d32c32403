#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game on files that used to freeze or kill it: a FIFO in place of
# game.ini and of a sound (the game blocked for good), a WAV whose header
# says 0 channels (the sound library crashed), a closed standard output
# (SIGPIPE), links planted as run.log and tarnshot.bmp (written through), and
# SDL_JOYSTICK_DEVICE naming /dev/zero (the joystick update spun a core and
# SIGTERM no longer ended the game) or a FIFO (the start blocked for good).
. "$(dirname "$0")/../lib.sh"
e2e_init "$@"
e2e_start_xvfb
e2e_copy_game

# Each run must end by itself within a few seconds, status 0 or 1, with the
# file named in its message (stdout for game.ini, run.log for the rest).
expect_refusal() {  # $1 file, $2 message, $3 the file holding it
    e2e_log "$1: $2"
    (cd "$GAME_RUN" && SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
        timeout -s KILL 15 ./runelle2 >"$GAME_OUT" 2>&1)
    GAME_STATUS=$?
    [ "$GAME_STATUS" -le 1 ] || e2e_fail "$1: status $GAME_STATUS"
    grep -qF "$2" "$3" || e2e_fail "$1: no '$2' in $3"
}

mv "$GAME_RUN/resource/level/game.ini" "$E2E_TMP/game.ini"
mkfifo "$GAME_RUN/resource/level/game.ini"
expect_refusal game.ini \
    "Error: can't open file 'resource/level/game.ini': not a regular file (a FIFO)" "$GAME_OUT"
rm "$GAME_RUN/resource/level/game.ini"
mv "$E2E_TMP/game.ini" "$GAME_RUN/resource/level/game.ini"

sound="$GAME_RUN/resource/sound/shot.wav"
mv "$sound" "$E2E_TMP/shot.wav"
mkfifo "$sound"
expect_refusal "a FIFO sound" \
    "Tarn_loadWAV: Mix_LoadWAV_RW with NULL src(resource/sound/shot.wav): not a regular file (a FIFO)" \
    "$GAME_RUN/run.log"
rm "$sound"
# 0 channels, 22,050 Hz, block align 0, two bytes of data.
printf 'RIFF\046\0\0\0WAVEfmt \020\0\0\0\001\0\0\0\042\126\0\0\0\0\0\0\0\0\020\0data\002\0\0\0\0\0' >"$sound"
expect_refusal "a WAV of 0 channels" "Tarn_loadWAV: 0 channels(resource/sound/shot.wav)" \
    "$GAME_RUN/run.log"
mv "$E2E_TMP/shot.wav" "$sound"

# Links planted as run.log and tarnshot.bmp, and standard output a pipe
# whose reader is gone.
echo precious >"$E2E_TMP/outside.log"
echo precious >"$E2E_TMP/outside.bmp"
rm -f "$GAME_RUN/run.log" "$GAME_RUN/tarnshot.bmp"
ln -s "$E2E_TMP/outside.log" "$GAME_RUN/run.log"
ln -s "$E2E_TMP/outside.bmp" "$GAME_RUN/tarnshot.bmp"
(cd "$GAME_RUN" && exec env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
    bash -c 'timeout -s KILL 60 ./runelle2; echo $? >"$0"' "$E2E_TMP/status" | true) &
E2E_TIMEOUT_PID=$!
e2e_wait_window 20 || e2e_fail "no window with a closed standard output"
sleep 0.5
e2e_pointer_to_window
e2e_hold_key F12 100
sleep 1
e2e_hold_key Escape 300
for _ in $(seq 1 100); do [ -s "$E2E_TMP/status" ] && break; sleep 0.1; done
[ "$(cat "$E2E_TMP/status" 2>/dev/null)" = 0 ] ||
    e2e_fail "closed stdout: status '$(cat "$E2E_TMP/status" 2>/dev/null)' (141 is SIGPIPE)"
[ "$(cat "$GAME_RUN/run.log")" = "dTarn system quit." ] || e2e_fail "run.log: $(cat "$GAME_RUN/run.log")"
[ ! -L "$GAME_RUN/run.log" ] && [ ! -L "$GAME_RUN/tarnshot.bmp" ] || e2e_fail "a link was kept"
[ "$(e2e_bmp_info "$GAME_RUN/tarnshot.bmp")" != "" ] || e2e_fail "no screenshot"
[ "$(cat "$E2E_TMP/outside.log")" = precious ] || e2e_fail "run.log written through the link"
[ "$(cat "$E2E_TMP/outside.bmp")" = precious ] || e2e_fail "tarnshot.bmp written through the link"

# No joystick at all, one line on standard error, and the game plays on.
mkfifo "$E2E_TMP/pad"
for device in /dev/zero "$E2E_TMP/pad"; do
    E2E_GAME_ENV="SDL_JOYSTICK_DEVICE=$device" e2e_start_game
    sleep 1
    e2e_stop_game TERM
    e2e_wait_exit 10
    [ "$GAME_STATUS" -eq 0 ] || e2e_fail "SDL_JOYSTICK_DEVICE=$device: status $GAME_STATUS"
    [ "$(grep -c "SDL_JOYSTICK_DEVICE" "$GAME_OUT")" -eq 1 ] &&
        grep -qF "The joystick device '$device' (SDL_JOYSTICK_DEVICE) is left out: " "$GAME_OUT" ||
        e2e_fail "SDL_JOYSTICK_DEVICE=$device: not said once"
    e2e_log "SDL_JOYSTICK_DEVICE=$device: left out"
done
echo "PASS"
