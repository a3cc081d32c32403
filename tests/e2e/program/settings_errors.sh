#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A broken game.ini stops the program before any window: the exact
# "Error: ..." line, status 1, run.log untouched. DISPLAY is unset, so a game
# that tried to open its window would fail differently (status 0).
. "$(dirname "$0")/../lib.sh"
e2e_init "$@"
e2e_copy_game
unset DISPLAY

ini="$GAME_RUN/resource/level/game.ini"
cp "$ini" "$E2E_TMP/game.ini.orig"

check() {
    local what=$1 expected=$2
    printf 'line of an earlier run\n' >"$GAME_RUN/run.log"
    cp "$GAME_RUN/run.log" "$E2E_TMP/run.log.before"
    e2e_run_game
    [ "$GAME_STATUS" -eq 1 ] || e2e_fail "$what: status $GAME_STATUS, expected 1"
    [ "$(cat "$GAME_OUT")" = "$expected" ] || e2e_fail "$what: output is not '$expected'"
    cmp -s "$GAME_RUN/run.log" "$E2E_TMP/run.log.before" || e2e_fail "$what: run.log changed"
    e2e_log "$what: ok"
    cp "$E2E_TMP/game.ini.orig" "$ini"
}

rm "$ini"
check "missing game.ini" "Error: can't open file 'resource/level/game.ini'"

sed -i '/^BEST_HARD *=/d' "$ini"
check "missing key" "Error: ConfigParser.checkKey(): not exist key ... 'BEST_HARD'"

sed -i 's/^WIDTH *=.*/WIDTH = -5/' "$ini"
check "WIDTH = -5" "Error: not digit value ... 'WIDTH' -> '-5'"

sed -i 's/^DEBUG *=.*/DEBUG = TRUE/' "$ini"
check "DEBUG = TRUE" "Error: not boolean value ... 'DEBUG' -> 'TRUE'"

echo "PASS"
