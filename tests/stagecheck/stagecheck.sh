#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# runelle2-stagecheck plays the shipped EASY stage to its end (status 0 and
# its balance line), and on a mod prints the refused call, the script error
# with its file and line and the game error that ends the run (status 1),
# without writing into the game folder.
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
echo PASS
