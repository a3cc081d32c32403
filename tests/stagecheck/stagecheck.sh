#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# runelle2-stagecheck plays the shipped EASY stage to its end (status 0 and
# its balance line), and on a mod prints the refused call, the script error
# with its file and line and the game error that ends the run (status 1),
# without writing into the game folder nor the save SAVE_DATA names; a loop
# of BGM2 calls ends, link loops and links out of the game get a word, and
# Ctrl-C takes the scratch folder with it.
set -u
game=$1
check=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; cat "$tmp/out" 2>/dev/null; exit 1; }

# A game folder of links, with a mod of its own.
mkdir -p "$tmp/game/resource/level"
for entry in "$game"/resource/*; do
    [ "$(basename "$entry")" = level ] || ln -s "$entry" "$tmp/game/resource/"
done
ln -s "$game"/resource/level/* "$tmp/game/resource/level/"
cd "$tmp/game" || exit 1

"$check" resource/level/easy >"$tmp/out" 2>&1
status=$?
[ $status -eq 0 ] || fail "status $status on the shipped EASY stage"
grep -Eq '^EASY +seed +1: (clear|time over) ' "$tmp/out" || fail "no balance line"

mkdir -p resource/level/mymod
cat >resource/level/mymod/run.lua <<'LUA'
LIMIT(5)
print(pcall(dofile, "/etc/hostname"))
coroutine.yield()
local missing
missing.x = 1
LUA
"$check" resource/level/mymod >"$tmp/out" 2>&1
status=$?
[ $status -eq 1 ] || fail "status $status on a broken mod"
grep -q '^dofile(): refused a path outside resource/: /etc/hostname$' "$tmp/out" ||
    fail "no refused call"
grep -q "^LevelManager: script error: resource/level/easy/run.lua:5: attempt to index a nil value (local 'missing')$" "$tmp/out" ||
    fail "no script error"
grep -q '^error: the stage script stopped on a Lua error$' "$tmp/out" || fail "no end of the run"
grep -Eq '^EASY +seed +1: failed ' "$tmp/out" || fail "no balance line"

printf 'LIMIT(5)\nBGM("../../../run.log")\n' >resource/level/mymod/run.lua
"$check" --difficulty hard resource/level/mymod >"$tmp/out" 2>&1
[ $? -eq 1 ] || fail "status on a refused BGM"
grep -q '^error: BGM(): refused a path outside resource/: ../../../run.log$' "$tmp/out" ||
    fail "no game error"
grep -Eq '^HARD +seed +1: failed ' "$tmp/out" || fail "no balance line for HARD"

[ ! -e run.log ] && [ ! -e save.dat ] || fail "the check wrote into the game folder"
"$check" /etc >"$tmp/out" 2>&1
[ $? -eq 2 ] || fail "a folder outside resource/ was accepted"

# Loops of BGM2 calls end at the turn budget, under pcall too.
for script in 'while true do pcall(BGM2, "stage1.ogg") end' 'while true do BGM2("stage1.ogg") end'; do
    echo "$script" >resource/level/mymod/run.lua
    timeout -s KILL 30 "$check" resource/level/mymod >"$tmp/out" 2>&1
    [ $? -eq 1 ] || fail "status on $script"
    grep -q '^error: LevelManager: resource/level/easy/run.lua did not yield for 2 s$' "$tmp/out" ||
        fail "no turn budget on $script"
done

# Link loops as the stage folder and as run.lua, and a stage folder that is
# a link out of the game: a clear word, no abort.
ln -s loop resource/level/loop
mkdir -p resource/level/looped "$tmp/outside"
ln -s run.lua resource/level/looped/run.lua
echo 'LIMIT(5)' >"$tmp/outside/run.lua"
ln -s "$tmp/outside" resource/level/away
for stage in loop looped away; do
    "$check" resource/level/$stage >"$tmp/out" 2>&1
    [ $? -eq 2 ] || fail "status on resource/level/$stage"
done
"$check" resource/level/looped >"$tmp/out" 2>&1
grep -q '^runelle2-stagecheck: cannot read resource/level/looped/run.lua: Too many levels of symbolic links$' \
    "$tmp/out" || fail "no word on a run.lua link loop"
"$check" resource/level/away >"$tmp/out" 2>&1
grep -q '^runelle2-stagecheck: refused a path outside resource/: resource/level/away/run.lua$' \
    "$tmp/out" || fail "no word on a stage folder linking out"

# An absolute SAVE_DATA is the player's own save: the check keeps its records
# in its scratch folder all the same.
rm resource/level/game.ini
sed "s|^SAVE_DATA *=.*|SAVE_DATA = $tmp/outside/save.dat|" "$game/resource/level/game.ini" \
    >resource/level/game.ini
"$check" resource/level/easy >"$tmp/out" 2>&1 || fail "status with an absolute SAVE_DATA"
[ ! -e "$tmp/outside/save.dat" ] && [ ! -e "$tmp/outside/replays" ] ||
    fail "the check wrote into the save SAVE_DATA names"

# Ctrl-C ends a check that would run for long, and its scratch folder goes.
printf 'while true do LIMIT(3000) WAIT(1) coroutine.yield() end\n' >resource/level/mymod/run.lua
set -m
TMPDIR=$tmp/scratch
mkdir -p "$TMPDIR"
export TMPDIR
"$check" --frames 100000000 resource/level/mymod >"$tmp/out" 2>&1 &
pid=$!
set +m
for _ in $(seq 1 100); do [ -n "$(ls "$TMPDIR")" ] && break; sleep 0.05; done
sleep 0.5
kill -INT $pid
for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
kill -0 $pid 2>/dev/null && { kill -KILL $pid; fail "the check went on after Ctrl-C"; }
wait $pid
[ $? -eq 1 ] || fail "status after Ctrl-C"
grep -q '^error: the check was interrupted$' "$tmp/out" || fail "no word on Ctrl-C"
[ -z "$(ls "$TMPDIR")" ] || fail "the scratch folder was left behind: $(ls "$TMPDIR")"
echo PASS
