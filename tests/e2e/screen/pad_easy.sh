#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The shipped EASY stage, whole, in the real game with a virtual pad alone,
# on a 1920 x 1080 desktop (a 2 x window): the pad leaves the title, picks
# EASY, pad_pilot.py plays the stage from what it sees on the screen, and the
# pad goes on through the clear or the time over back to the title. Not in
# the default suite (minutes): `cmake --build build --target pad_stage`. Prints the outcome;
# fails only when the pad could not carry the game from title to title.
#
#   pad_easy.sh GAME_DIR X11PROBE PAD_SHIM
. "$(dirname "$0")/screen_lib.sh"
. "$(dirname "$0")/../stages/stages_lib.sh"
ss_setup "$1" "$2"
E2E_SCREEN=1920x1080 e2e_start_xvfb
e2e_copy_game
rm -f "$GAME_RUN/save.dat"
st_wrap easy "$ST_REPORT"
ss_pad_start "$3"
E2E_GAME_TIMEOUT=600
e2e_start_game
[ "$(e2e_window_size)" = "1280x960" ] || e2e_fail "window of $(e2e_window_size)"
e2e_pointer_to_window
sleep 0.3

ss_pad_choose_easy pad_easy_menu
sc_wait_turns 1
e2e_log "pad: EASY started"

python3 "$SS_DIR/pad_pilot.py" "$GAME_WIN" 300 2 >&7 2>"$E2E_TMP/pilot.log" &
pilot=$!
start=$SECONDS
shots=0
# Cleared: the save file has an EASY time. Out of time: "TIME OVER" is on
# the screen (white text in the middle).
while [ $((SECONDS - start)) -lt 290 ]; do
    sleep 2
    record=$(sc_save EASY)
    [ -n "$record" ] && [ "$record" != "215999" ] && break
    import -window "$GAME_WIN" "$E2E_TMP/now2x.png" 2>/dev/null || continue
    convert "$E2E_TMP/now2x.png" -scale 50% "$E2E_TMP/now.png"
    white=$(convert "$E2E_TMP/now.png" -crop 300x48+160+200 +repage -fuzz 10% -fill black \
        +opaque white -format '%[fx:int(mean*w*h)]' info:)
    # (the ship alone, white too, makes about 350; the text stays, so two
    # looks in a row, and none in the stage's first seconds of titles)
    if [ "$white" -gt 1200 ] && [ $((SECONDS - start)) -gt 10 ]; then
        [ -n "${over:-}" ] && break
        over=yes
    else
        over=""
    fi
    shots=$((shots + 1))
    [ $((shots % 5)) -eq 1 ] && cp "$E2E_TMP/now.png" "$SS_SHOTS/pad_easy_play_$((shots / 5)).png"
done
kill "$pilot" 2>/dev/null
wait "$pilot" 2>/dev/null
ss_pad axis 0 0
ss_pad axis 1 0
cat "$E2E_TMP/pilot.log" >&2
played=$((SECONDS - start))
sleep 1
ss_root_shot pad_easy_end
record=$(sc_save EASY)
if [ -n "$record" ] && [ "$record" != "215999" ]; then
    outcome="cleared in $record frames"
else
    outcome="not cleared (out of time, or still playing after ${played} s)"
fi
e2e_log "pad: EASY $outcome, after $played s of play, $(sc_turns) script turns"

# On to the title with button 0 alone: after a clear it skips the countdown,
# confirms, and leaves the result once it is shown; after a time over one
# push leaves it.
if [ -n "$record" ] && [ "$record" != "215999" ]; then
    ss_pad_push 0
    sleep 1
    ss_pad_push 0
    sleep 5
fi
ss_pad_push 0
sleep 2.5
ss_f12 pad_easy_back
title=$(convert "$SS_SHOTS/pad_easy_back.png" -crop 475x40+85+40 +repage -fuzz 10% -fill black \
    +opaque white -format '%[fx:int(mean*w*h)]' info:)
e2e_log "pad: white of the title's name: $title"
[ "$title" -gt 3000 ] || e2e_fail "the pad did not bring the game back to the title"
n=$(sc_turns)
ss_pad_choose_easy pad_easy_menu2
sc_wait_turns $((n + 1)) 20
e2e_log "pad: back on the title and into EASY again"
e2e_hold_key Escape 300
e2e_wait_exit
[ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS"
echo "PASS: EASY $outcome; EASY_SCORE $(sc_save EASY_SCORE)"
