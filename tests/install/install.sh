#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A fresh installation into a temporary prefix (with a space in its path):
# the layout, the desktop entry, icons, man page, metainfo, --help and
# --version, two installations byte for byte the same; then the installed
# launcher started under Xvfb from an unrelated folder, with a temporary HOME.
# The game must run in the per-user folder, keep its records there between
# runs, pass its arguments on, and never write into the installed tree; the
# links follow upgrades and moves of the installation and keep the user's
# own files.
#
#   install.sh BUILD_DIR GAME_DIR
# The build's install folders (relative to the prefix) come from the
# environment: BINDIR, LIBEXECDIR, DATADIR, DATAROOTDIR, MANDIR, DOCDIR, so the
# test follows a build configured for another layout (the Debian games one).
. "$(dirname "$0")/../e2e/lib.sh"
build=${1:?usage: install.sh BUILD_DIR GAME_DIR}
e2e_init "$2"
bindir=${BINDIR:-bin}
libexecdir=${LIBEXECDIR:-libexec}
datadir=${DATADIR:-share}
datarootdir=${DATAROOTDIR:-share}
mandir=${MANDIR:-share/man}
docdir=${DOCDIR:-share/doc/runelle2}

prefix="$E2E_TMP/pre fix"
data="$prefix/$datadir/runelle2"
program="$prefix/$libexecdir/runelle2/runelle2"
launcher="$prefix/$bindir/runelle2"
export HOME="$E2E_TMP/home dir"
unset XDG_DATA_HOME
user="$HOME/.local/share/runelle2"
elsewhere="$E2E_TMP/somewhere else"
mkdir -p "$HOME" "$elsewhere"

install_into() {
    "${CMAKE:-cmake}" --install "$build" --prefix "$1" >"$E2E_TMP/install.log" 2>&1 ||
        e2e_fail "cmake --install failed: $(cat "$E2E_TMP/install.log")"
}

# Paths, types, sizes, modes and times of everything under the prefix, and the
# contents of its files: any write into the installed tree changes it.
snapshot() {
    (cd "$prefix" && find . -exec stat -c '%n %F %s %a %.9Y' {} + | sort &&
        find . -type f -exec sha256sum {} + | sort)
}

# The installed launcher, started from an unrelated working directory: it
# must move into the per-user folder itself. (Replaces lib.sh's start of
# ./runelle2 in GAME_RUN; the window wait and retries stay lib.sh's.)
e2e_launch() {
    (cd "$elsewhere" && exec env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
        timeout -s TERM 120 "$launcher" "$@" >"$GAME_OUT" 2>&1) &
    E2E_TIMEOUT_PID=$!
    GAME_PID=""
    local i
    for i in $(seq 1 50); do
        GAME_PID=$(pgrep -P "$E2E_TIMEOUT_PID" -x runelle2 | head -n 1)
        [ -n "$GAME_PID" ] && return 0
        kill -0 "$E2E_TIMEOUT_PID" 2>/dev/null || return 0
        sleep 0.05
    done
}

# A run of the launcher alone: SDL's dummy video driver has no OpenGL, so the
# game ends at once with "Tarn_init: Couldn't set video mode" (status 1) after
# the launcher has prepared the folder. Sets GAME_STATUS.
launcher_only() {
    (cd "$elsewhere" && SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
        timeout -s TERM 30 "$launcher" "$@" >"$GAME_OUT" 2>&1)
    GAME_STATUS=$?
}

quit_with_escape() {
    e2e_pointer_to_window
    e2e_hold_key Escape 300
    e2e_wait_exit
    [ "$GAME_STATUS" -eq 0 ] || e2e_fail "status $GAME_STATUS after Escape"
    e2e_assert_quit_log
}

# Every installed resource file has a link at the same place of the user's
# tree, pointing at it (or a regular file of the user's there).
assert_links() {
    local root=$1 rel files
    files=$(cd "$root/resource" && find . -type f | sed 's|^\./||') && [ -n "$files" ] ||
        e2e_fail "no installed resource files under $root"
    while IFS= read -r rel; do
        if [ -L "$user/resource/$rel" ]; then
            [ "$(readlink "$user/resource/$rel")" = "$root/resource/$rel" ] ||
                e2e_fail "$rel links to $(readlink "$user/resource/$rel")"
        elif [ ! -f "$user/resource/$rel" ]; then
            e2e_fail "no link for $rel"
        fi
    done <<<"$files"
}

# ---- the installation -------------------------------------------------------
install_into "$prefix"
for f in "$launcher" "$program"; do
    [ -f "$f" ] && [ -x "$f" ] || e2e_fail "not installed as an executable: $f"
done
[ "$(head -n 1 "$launcher")" = "#!/bin/sh" ] || e2e_fail "the launcher is not a shell script"
sh -n "$launcher" || e2e_fail "the launcher does not parse"
if command -v shellcheck >/dev/null; then
    shellcheck -s sh "$launcher" || e2e_fail "shellcheck"
fi
# The whole resource tree of the build, and nothing else.
diff -r "$GAME_SRC/resource" "$data/resource" ||
    e2e_fail "installed resource tree differs from the build's (a generated file not declared with runelle_add_resources, or a stale one in the build)"
[ -s "$data/installation" ] || e2e_fail "no installation stamp"

entry="$prefix/$datarootdir/applications/runelle2.desktop"
desktop-file-validate "$entry" || e2e_fail "desktop entry rejected"
grep -qx "Exec=\"$launcher\"" "$entry" || e2e_fail "Exec is not the launcher: $(grep Exec "$entry")"
grep -qx "Icon=runelle2" "$entry" || e2e_fail "Icon is not runelle2"

# The icons: every size as a PNG of that size and the scalable SVG; the small
# sizes drawn on their own, not the large drawing scaled down.
icons="$prefix/$datarootdir/icons/hicolor"
for size in 16 24 32 48 64 128 256; do
    png="$icons/${size}x${size}/apps/runelle2.png"
    [ -f "$png" ] || e2e_fail "no $size pixel icon"
    [ "$(identify -format '%m %wx%h' "$png")" = "PNG ${size}x${size}" ] ||
        e2e_fail "icon $png is $(identify "$png")"
done
python3 -c 'import sys, xml.etree.ElementTree as t; r = t.parse(sys.argv[1]).getroot(); sys.exit(r.tag != "{http://www.w3.org/2000/svg}svg")' \
    "$icons/scalable/apps/runelle2.svg" || e2e_fail "the scalable icon is no SVG"
differing=$(convert "$icons/256x256/apps/runelle2.png" -resize 16x16 png:- |
    compare -metric AE -fuzz 20% - "$icons/16x16/apps/runelle2.png" null: 2>&1)
[ "${differing%%.*}" -gt 40 ] || e2e_fail "the 16 pixel icon is the large one scaled down ($differing pixels differ)"

page="$prefix/$mandir/man6/runelle2.6.gz"
[ -f "$page" ] || e2e_fail "no man page"
if command -v groff >/dev/null; then
    warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
    [ -z "$warnings" ] || e2e_fail "man page warnings: $warnings"
    text=$(zcat "$page" | groff -man -Tutf8 2>/dev/null | sed 's/.\x08//g')
    for word in XDG_DATA_HOME save.dat run.log tarnshot.bmp Escape F12 --help; do
        grep -q -- "$word" <<<"$text" || e2e_fail "man page lacks $word"
    done
fi
for f in "$datarootdir/metainfo/org.runelle2.runelle2.metainfo.xml" "$docdir/LICENSE" \
    "$docdir/NEWS.md" "$datadir/runelle2/screenshots/scene_title.png"; do
    [ -s "$prefix/$f" ] || e2e_fail "not installed: $f"
done
appstreamcli validate --no-net "$prefix/$datarootdir/metainfo/org.runelle2.runelle2.metainfo.xml" >/dev/null ||
    e2e_fail "metainfo rejected"

# --help and --version answer without starting the game or making a folder.
answer=$(HOME="$E2E_TMP/no home" "$launcher" --version)
grep -qx "RUNELLE DRIVE 2 [0-9.]*" <<<"$answer" || e2e_fail "--version: $answer"
answer=$(HOME="$E2E_TMP/no home" "$launcher" --help)
grep -qxF "The installed game data: $data" <<<"$answer" || e2e_fail "--help does not name the data: $answer"
grep -qxF "  $E2E_TMP/no home/.local/share/runelle2/" <<<"$answer" ||
    e2e_fail "--help does not name the per-user folder: $answer"
[ ! -e "$E2E_TMP/no home" ] || e2e_fail "--help made the per-user folder"

# Reproducible: two installations with the same SOURCE_DATE_EPOCH are the same
# byte for byte, the stamp included, whatever DESTDIR.
for d in one two; do
    DESTDIR="$E2E_TMP/$d" SOURCE_DATE_EPOCH=1797552000 "${CMAKE:-cmake}" --install "$build" \
        --prefix /opt/runelle2 >"$E2E_TMP/install.log" 2>&1 || e2e_fail "DESTDIR install failed"
done
diff -r "$E2E_TMP/one" "$E2E_TMP/two" || e2e_fail "two installations differ"
grep -q "game_data='/opt/runelle2/$datadir/runelle2'" "$E2E_TMP/one/opt/runelle2/$bindir/runelle2" ||
    e2e_fail "DESTDIR written into the launcher"
rm -rf "$E2E_TMP/one" "$E2E_TMP/two"
e2e_log "layout: ok"

# ---- first start: the per-user folder -----------------------------------------
before=$(snapshot)
e2e_start_xvfb
GAME_RUN=$user
e2e_start_game
# The launcher replaced itself by the game (exec), which runs in the folder.
[ "$(readlink "/proc/$GAME_PID/exe")" = "$program" ] ||
    e2e_fail "process $GAME_PID is $(readlink "/proc/$GAME_PID/exe"), not the game"
[ "$(readlink "/proc/$GAME_PID/cwd")" = "$user" ] ||
    e2e_fail "the game runs in $(readlink "/proc/$GAME_PID/cwd")"
# The options screen writes the player's options.ini there too.
e2e_pointer_to_window
for k in o Left o; do
    e2e_hold_key "$k" 150
    sleep 0.3
done
quit_with_escape
[ "$(cat "$user/options.ini" 2>/dev/null)" = "SE_VOLUME = 112" ] ||
    e2e_fail "options.ini in the per-user folder holds: $(cat "$user/options.ini" 2>&1)"
save="$user/save.dat"
[ -f "$save" ] && [ ! -L "$save" ] || e2e_fail "no save file in the per-user folder"
[ "$(wc -l <"$save")" -eq 13 ] && [ "$(head -n 1 "$save")" = "EASY = 215999" ] ||
    e2e_fail "save file is not the defaults: $(cat "$save")"
[ -z "$(ls -A "$elsewhere")" ] || e2e_fail "files written to the launcher's folder: $(ls -A "$elsewhere")"
[ "$(snapshot)" = "$before" ] || e2e_fail "the installed tree was written to"
assert_links "$data"
e2e_log "first start: ok"

# ---- second start: records kept, arguments passed on ------------------------
sed -i 's/^EASY_SCORE = 0$/EASY_SCORE = 4321/; s/^HELL_CLEAR = false$/HELL_CLEAR = true/' "$save"
records=$(cat "$save")
link_inode=$(stat -c %i "$user/resource/level/game.ini")
e2e_start_game "full screen"
[ "$(tr '\0' '|' <"/proc/$GAME_PID/cmdline")" = "$program|full screen|" ] ||
    e2e_fail "arguments not passed on: $(tr '\0' '|' <"/proc/$GAME_PID/cmdline")"
quit_with_escape
[ "$(cat "$save")" = "$records" ] || e2e_fail "records lost: $(cat "$save")"
[ "$(stat -c %i "$user/resource/level/game.ini")" = "$link_inode" ] ||
    e2e_fail "links made again although the installation did not change"
[ "$(snapshot)" = "$before" ] || e2e_fail "the installed tree was written to"
e2e_log "second start: ok"

# The modders' check, installed beside the game, in the per-user folder.
(cd "$user" && "$prefix/$bindir/runelle2-stagecheck" resource/level/easy) >"$E2E_TMP/check.out" 2>&1 ||
    e2e_fail "runelle2-stagecheck: $(cat "$E2E_TMP/check.out")"
grep -Eq '^EASY +seed +1: (clear|time over) ' "$E2E_TMP/check.out" ||
    e2e_fail "runelle2-stagecheck printed no balance line: $(cat "$E2E_TMP/check.out")"
[ "$(cat "$save")" = "$records" ] || e2e_fail "the stage check changed the records"
[ "$(snapshot)" = "$before" ] || e2e_fail "the installed tree was written to"
e2e_log "stage check: ok"

# ---- an upgrade ---------------------------------------------------------------
# A user's own settings naming the save file inside resource/; a link left by
# a file the new version dropped, in a folder of its own; a file the new
# version adds.
ini="$user/resource/level/game.ini"
sed 's/^SAVE_DATA = .*/SAVE_DATA = resource\/level\/mysave.dat/' "$data/resource/level/game.ini" \
    >"$ini.new" && mv "$ini.new" "$ini"
mkdir -p "$user/resource/dropped"
ln -s "$data/resource/dropped/old.bmp" "$user/resource/dropped/old.bmp"
ln -s "$data/resource/level/old.txt" "$user/resource/level/old.txt"
stamp=$(cat "$data/installation")
install_into "$prefix"
[ "$(cat "$data/installation")" = "$stamp" ] || e2e_fail "the same build installed again changed the stamp"
# A new version: other data, so another stamp.
echo "new in this version" >"$data/resource/level/added.txt"
echo "1.0.1 $(echo other | sha256sum | cut -d' ' -f1)" >"$data/installation"
before=$(snapshot)
e2e_start_game
quit_with_escape
[ -f "$ini" ] && [ ! -L "$ini" ] && grep -q '^SAVE_DATA = resource/level/mysave.dat$' "$ini" ||
    e2e_fail "the user's game.ini was not kept"
[ -f "$user/resource/level/mysave.dat" ] && [ ! -L "$user/resource/level/mysave.dat" ] ||
    e2e_fail "no save file at resource/level/mysave.dat of the per-user folder"
[ ! -e "$data/resource/level/mysave.dat" ] || e2e_fail "save file written into the installed tree"
[ -L "$user/resource/level/added.txt" ] || e2e_fail "the added file was not linked"
[ ! -e "$user/resource/level/old.txt" ] && [ ! -L "$user/resource/level/old.txt" ] ||
    e2e_fail "stale link kept"
[ ! -e "$user/resource/dropped" ] || e2e_fail "folder of a dropped file kept"
[ "$(snapshot)" = "$before" ] || e2e_fail "the installed tree was written to"
assert_links "$data"
e2e_log "upgrade: ok"

# ---- without a display: the launcher's other paths ----------------------------
# Deleting the user's own file brings the installed one back.
rm "$ini"
launcher_only
[ "$GAME_STATUS" -eq 1 ] && grep -q "Couldn't set video mode" "$GAME_OUT" ||
    e2e_fail "dummy-driver run: status $GAME_STATUS"
[ -L "$ini" ] || e2e_fail "game.ini not linked again after the user's copy was deleted"

# The game's own status comes through: broken settings end it with status 1.
printf 'WIDTH = wide\n' >"$ini.new" && rm "$ini" && mv "$ini.new" "$ini"
launcher_only
[ "$GAME_STATUS" -eq 1 ] && grep -q "^Error: " "$GAME_OUT" ||
    e2e_fail "broken settings: status $GAME_STATUS, output $(cat "$GAME_OUT")"
rm "$ini"

# The installation moved to another prefix: the links follow it.
moved="$E2E_TMP/other 'prefix'"
install_into "$moved"
launcher="$moved/$bindir/runelle2"
launcher_only
[ "$GAME_STATUS" -eq 1 ] && grep -q "Couldn't set video mode" "$GAME_OUT" ||
    e2e_fail "moved installation: status $GAME_STATUS"
assert_links "$moved/$datadir/runelle2"

# XDG_DATA_HOME is honoured when absolute, ignored when relative.
XDG_DATA_HOME="$E2E_TMP/xdg data" launcher_only
[ -L "$E2E_TMP/xdg data/runelle2/resource/level/game.ini" ] && [ -f "$E2E_TMP/xdg data/runelle2/run.log" ] ||
    e2e_fail "XDG_DATA_HOME not used"
rm "$user/run.log"
(cd "$elsewhere" && XDG_DATA_HOME="xdg" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$launcher" >/dev/null 2>&1)
[ -f "$user/run.log" ] && [ ! -e "$elsewhere/xdg" ] || e2e_fail "relative XDG_DATA_HOME not ignored"

# Without a usable HOME the launcher says so and does not start the game.
(cd "$elsewhere" && env -u HOME -u XDG_DATA_HOME "$launcher" >"$GAME_OUT" 2>&1)
GAME_STATUS=$?
[ "$GAME_STATUS" -eq 1 ] && grep -q "^runelle2: HOME is not set" "$GAME_OUT" ||
    e2e_fail "no HOME: status $GAME_STATUS, output $(cat "$GAME_OUT")"
e2e_log "launcher paths: ok"
echo "PASS"
