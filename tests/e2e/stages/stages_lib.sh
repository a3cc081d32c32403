# SPDX-License-Identifier: MIT
# Helpers of the stage end-to-end tests, on top of the scene helpers (and
# through them the shared library of tests/e2e). The shipped stage scripts
# run unchanged in the real game, wrapped between a prefix and a suffix that
# only change how fast they run and what they report on standard output:
#
#   st_fast STAGE           every wait shortened (WAIT to 5 frames at most,
#                           WAIT2 to 10) and the limit raised to 10 minutes,
#                           so the whole script plays out in a few seconds;
#                           its END then sets a 3-second limit, and the stage
#                           runs out of time right after
#   st_skip STAGE FMF       the script runs at full speed but places nothing
#                           until it calls FMF(FMF); from there on it plays
#                           as shipped
#   st_skip_boss STAGE N    the same, up to the N-th boss entrance (the N-th
#                           BACK call with mode 3 or 4: every boss section of
#                           the shipped stages opens with a twist or a dim)
#
# Every turn prints "turn", END prints "end", BGM2 prints "boss <file>" and
# the end of skipping prints "live". After the script's last turn the
# suffix keeps yielding, so turns stop only when the stage leaves its play
# state.
. "$(dirname "${BASH_SOURCE[0]}")/../scenes/scenes_lib.sh"

ST_STAGES="easy normal hard hell"
# The rows of the title menu by mouse height, in difficulty order.
ST_ROWS="250 290 330 370"

st_wrap() {  # $1 stage, $2 prefix
    local file="$GAME_RUN/resource/level/$1/run.lua"
    [ -f "$file" ] || e2e_fail "no stage script $file"
    {
        printf '%s\n' "$2"
        cat "$file"
        printf '\n%s\n' 'while true do coroutine.yield() end'
    } >"$file.new" && mv "$file.new" "$file"
}

ST_REPORT='local realYield = coroutine.yield
coroutine.yield = function(...) print("turn") return realYield(...) end
local realEND, realBGM2 = END, BGM2
END = function() print("end") realEND() end
BGM2 = function(f) print("boss " .. f) realBGM2(f) end'

st_fast() {
    st_wrap "$1" "$ST_REPORT
local realWAIT, realWAIT2, realLIMIT, fastEND = WAIT, WAIT2, LIMIT, END
WAIT = function(n) realWAIT(math.min(n, 5)) end
WAIT2 = function(n) realWAIT2(math.min(n, 10)) end
LIMIT = function(s) realLIMIT(600) end
END = function() fastEND() realLIMIT(3) end"
}

# $2: a Lua condition on the call (name, args) that ends the skipping.
st_skip_until() {
    st_wrap "$1" "$ST_REPORT
local skipping = true
local backs = 0
local function live(name, ...)
  if skipping and ($2) then skipping = false print(\"live\") end
  return not skipping
end
local realENEMY, realFMF, realWAIT, realWAIT2, realBACK = ENEMY, FMF, WAIT, WAIT2, BACK
ENEMY = function(...) if live(\"ENEMY\", ...) then realENEMY(...) end end
FMF = function(...) if live(\"FMF\", ...) then realFMF(...) end end
BACK = function(...) if live(\"BACK\", ...) then realBACK(...) end end
WAIT = function(n) realWAIT(skipping and 0 or n) end
WAIT2 = function(n) if skipping then realWAIT(0) else realWAIT2(n) end end"
}

st_skip() {
    st_skip_until "$1" "name == \"FMF\" and select(1, ...) == \"$2\""
}

st_skip_boss() {
    st_skip_until "$1" "name == \"BACK\" and (select(1, ...) == 3 or select(1, ...) == 4) and (function() backs = backs + 1 return backs == $2 end)()"
}

st_count() { grep -c "^$1" "$GAME_OUT" 2>/dev/null || true; }

st_wait_count() {  # $1 line, $2 count, $3 seconds
    local deadline=$((SECONDS + ${3:-30}))
    while [ "$(st_count "$1")" -lt "$2" ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "waited for $2 '$1' lines, got $(st_count "$1")"
        kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended"
        sleep 0.1
    done
}

# Waits until the stage script has no more turns (the play state is over).
st_wait_still() {
    local deadline=$((SECONDS + ${1:-60})) n
    while :; do
        n=$(sc_turns)
        sleep 1
        [ "$(sc_turns)" -eq "$n" ] && return 0
        [ $SECONDS -lt $deadline ] || e2e_fail "the stage still runs"
        kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended"
    done
}

st_assert_clean_log() {
    if [ -s "$GAME_RUN/run.log" ]; then
        e2e_fail "run.log: $(cat "$GAME_RUN/run.log")"
    fi
}
