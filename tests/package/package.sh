#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages of BUILD_DIR (runelle2 and runelle2-data) into a
# temporary folder and checks them as a packager would: the file names, the
# control fields (dependencies computed from the linked libraries), the games
# layout split between program and data, the copyright files and changelogs,
# the hardening of the programs, lintian (no error or warning; informational tags allowed),
# desktop-file-validate, appstreamcli and mandoc on what it carries, and that
# the launcher, the man page, the metainfo, the changelog, the control file
# and NEWS.md all give project()'s version.
#
#   package.sh BUILD_DIR SOURCE_DIR VERSION
set -uo pipefail
build=${1:?usage: package.sh BUILD_DIR SOURCE_DIR VERSION}
source=${2:?}
version=${3:?}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$tmp/cpack.log")"
deb="$tmp/out/runelle2_${version}_$(dpkg --print-architecture).deb"
data_deb="$tmp/out/runelle2-data_${version}_all.deb"
[ -f "$deb" ] && [ -f "$data_deb" ] || fail "not the two packages: $(ls "$tmp/out")"

# ---- control fields -------------------------------------------------------------
field() { dpkg-deb -f "${2:-$deb}" "$1"; }
for f in "$deb" "$data_deb"; do
    [ "$(field Version "$f")" = "$version" ] || fail "Version: $(field Version "$f")"
    [ "$(field Section "$f")" = games ] || fail "Section: $(field Section "$f")"
    [ "$(field Source "$f")" = runelle2 ] || fail "Source: $(field Source "$f")"
    [[ $(field Homepage "$f") == https://* ]] || fail "Homepage: $(field Homepage "$f")"
    [[ $(field Maintainer "$f") == *"<"*@*">" ]] || fail "Maintainer: $(field Maintainer "$f")"
    ar t "$f" | grep -qx data.tar.xz || fail "$(basename "$f") is not xz-compressed: $(ar t "$f")"
    dpkg-deb -I "$f" >/dev/null || fail "dpkg-deb -I $f"
done
[ "$(field Package)" = runelle2 ] || fail "Package: $(field Package)"
[ "$(field Package "$data_deb")" = runelle2-data ] || fail "Package: $(field Package "$data_deb")"
[ "$(field Architecture "$data_deb")" = all ] || fail "data Architecture: $(field Architecture "$data_deb")"
[ "$(field Multi-Arch "$data_deb")" = foreign ] || fail "data Multi-Arch: $(field Multi-Arch "$data_deb")"
[ -z "$(field Depends "$data_deb")" ] || fail "the data depends on: $(field Depends "$data_deb")"
depends=$(field Depends)
for lib in libc6 libstdc++6 libsdl1.2debian libsdl-mixer1.2 libgl1 liblua5.4-0; do
    tr ',|' '\n\n' <<<"$depends" | awk '{print $1}' | grep -qxF "$lib" ||
        fail "Depends lacks $lib: $depends"
done
tr ',' '\n' <<<"$depends" | sed 's/^ *//' | grep -qxF "runelle2-data (= $version)" ||
    fail "Depends lacks runelle2-data (= $version): $depends"

# ---- contents: the games layout, program and data apart -----------------------------
contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
data_contents=$(dpkg-deb -c "$data_deb" | awk '{print $6}' | sed 's|^\./|/|')
for path in /usr/games/runelle2 /usr/games/runelle2-stagecheck /usr/libexec/runelle2/runelle2 \
    /usr/share/applications/runelle2.desktop /usr/share/metainfo/org.runelle2.runelle2.metainfo.xml \
    /usr/share/man/man6/runelle2.6.gz /usr/share/doc/runelle2/copyright /usr/share/doc/runelle2/changelog.gz; do
    grep -qx "$path" <<<"$contents" || fail "not in runelle2: $path"
done
for path in /usr/share/games/runelle2/resource/level/game.ini /usr/share/games/runelle2/resource/tarn.bmp \
    /usr/share/games/runelle2/installation /usr/share/games/runelle2/screenshots/scene_title.png \
    /usr/share/icons/hicolor/16x16/apps/runelle2.png /usr/share/icons/hicolor/256x256/apps/runelle2.png \
    /usr/share/icons/hicolor/scalable/apps/runelle2.svg \
    /usr/share/doc/runelle2-data/copyright /usr/share/doc/runelle2-data/changelog.gz; do
    grep -qx "$path" <<<"$data_contents" || fail "not in runelle2-data: $path"
done
! grep -q '^/usr/share/games/' <<<"$contents" || fail "data in the program package"
! grep -Eq '^/usr/(games|libexec)/' <<<"$data_contents" || fail "programs in the data package"
! grep -Eq '^/usr/(local|bin)/|^/usr/share/runelle2/' <<<"$contents$data_contents" ||
    fail "outside the games layout: $(grep -E '^/usr/(local|bin)/|^/usr/share/runelle2/' <<<"$contents$data_contents" | head -n 3)"
root="$tmp/root"
dpkg-deb -x "$deb" "$root" && dpkg-deb -x "$data_deb" "$root" || fail "dpkg-deb -x"
grep -qx "game_data='/usr/share/games/runelle2'" "$root/usr/games/runelle2" ||
    fail "the launcher does not look in /usr/share/games/runelle2"
grep -qx 'Exec="/usr/games/runelle2"' "$root/usr/share/applications/runelle2.desktop" ||
    fail "the menu entry does not start /usr/games/runelle2"
for doc in runelle2 runelle2-data; do
    copyright="$root/usr/share/doc/$doc/copyright"
    head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "$doc copyright is not machine-readable"
    for licence in Expat bitstream-vera; do
        grep -q "^License: $licence$" "$copyright" || fail "$doc copyright: no $licence licence"
    done
    grep -q "DejaVu" "$copyright" && grep -q "espeak-ng" "$copyright" ||
        fail "$doc copyright does not name the DejaVu fonts and espeak-ng"
done

# ---- the programs: hardened, without compiler notes or build paths -------------------
# (Each readelf is read whole: grep -q leaving a pipe early would fail it
# under pipefail.)
for program in "$root/usr/libexec/runelle2/runelle2" "$root/usr/games/runelle2-stagecheck"; do
    name=$(basename "$program")
    sections=$(readelf -W -S "$program") && dynamic=$(readelf -W -d "$program") &&
        segments=$(readelf -W -l "$program") && symbols=$(readelf -W --dyn-syms "$program") ||
        fail "readelf $name"
    ! grep -q '\.comment' <<<"$sections" || fail "$name keeps its .comment section"
    grep -Eq 'BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" || fail "$name is not linked with BIND_NOW"
    grep -q GNU_RELRO <<<"$segments" || fail "$name has no RELRO"
    grep -q __stack_chk_fail <<<"$symbols" || fail "$name has no stack protector"
    [ "$name" = runelle2-stagecheck ] || grep -q '__[a-z]*_chk' <<<"$symbols" ||
        fail "$name is not built with _FORTIFY_SOURCE"
done
# The unstripped build carries no folder of the build in its debug
# information or strings, so builds in two folders give the same binary.
for dir in "$source" "$build"; do
    ! grep -qaF "$(realpath "$dir")" "$build/game/runelle2" || fail "the game binary names the folder $dir"
done

# ---- the validators -------------------------------------------------------------
tags=$(lintian --display-info --pedantic "$deb" "$data_deb" 2>&1 | grep -v "running with root privileges")
echo "lintian:"
echo "$tags"
! grep -Eq '^[EW]: ' <<<"$tags" || fail "lintian errors or warnings"
desktop-file-validate "$root/usr/share/applications/runelle2.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.runelle2.runelle2.metainfo.xml" ||
    fail "appstreamcli validate"
for f in "$root"/usr/share/man/man6/*.6.gz; do
    page="$tmp/$(basename "$f" .gz)"
    zcat "$f" >"$page" || fail "man page $f not gzip"
    lint=$(mandoc -Tlint -W warning "$page" 2>&1)
    [ -z "$lint" ] || fail "mandoc $(basename "$f"): $lint"
done
page="$tmp/runelle2.6"

# ---- one version everywhere ---------------------------------------------------------
[ "$(HOME=$tmp "$root/usr/games/runelle2" --version)" = "RUNELLE DRIVE 2 $version" ] ||
    fail "launcher --version: $(HOME=$tmp "$root/usr/games/runelle2" --version)"
help=$(HOME=$tmp "$root/usr/games/runelle2" --help)
grep -q "man 6 runelle2" <<<"$help" || fail "launcher --help: $help"
news=$(grep -m 1 '^## ' "$source/NEWS.md")
[[ $news =~ ^"## $version ("([0-9]{4}-[0-9]{2}-[0-9]{2})")"$ ]] || fail "NEWS.md begins with $news"
date=${BASH_REMATCH[1]}
grep -q "^\.TH RUNELLE2 6 $date \"RUNELLE DRIVE 2 $version\"" "$page" ||
    fail "man page: $(grep '^\.TH' "$page")"
grep -q "<release version=\"$version\" date=\"$date\">" \
    "$root/usr/share/metainfo/org.runelle2.runelle2.metainfo.xml" || fail "metainfo release"
zcat "$root/usr/share/doc/runelle2/changelog.gz" | head -n 1 |
    grep -qx "runelle2 ($version) unstable; urgency=medium" || fail "changelog version"
grep -q "^$version " "$root/usr/share/games/runelle2/installation" || fail "installation stamp"
echo "PASS"
