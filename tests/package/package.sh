#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package of BUILD_DIR into a temporary folder and checks
# it as a packager would: the file name, the control fields (dependencies
# computed from the linked libraries), the games layout, the copyright file
# and changelog, lintian (no error or warning; informational tags allowed),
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
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$tmp/out")"

# ---- control fields -------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = runelle2 ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
depends=$(field Depends)
for lib in libc6 libstdc++6 libsdl1.2debian libsdl-mixer1.2 libgl1 liblua5.4-0; do
    tr ',|' '\n\n' <<<"$depends" | awk '{print $1}' | grep -qxF "$lib" ||
        fail "Depends lacks $lib: $depends"
done
dpkg-deb -I "$deb" >/dev/null || fail "dpkg-deb -I"

# ---- contents: the games layout ---------------------------------------------------
contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for path in /usr/games/runelle2 /usr/libexec/runelle2/runelle2 \
    /usr/share/games/runelle2/resource/level/game.ini /usr/share/games/runelle2/resource/tarn.bmp \
    /usr/share/games/runelle2/installation /usr/share/applications/runelle2.desktop \
    /usr/share/metainfo/org.runelle2.runelle2.metainfo.xml \
    /usr/share/icons/hicolor/16x16/apps/runelle2.png /usr/share/icons/hicolor/256x256/apps/runelle2.png \
    /usr/share/icons/hicolor/scalable/apps/runelle2.svg /usr/share/man/man6/runelle2.6.gz \
    /usr/share/doc/runelle2/copyright /usr/share/doc/runelle2/changelog.gz; do
    grep -qx "$path" <<<"$contents" || fail "not in the package: $path"
done
! grep -Eq '^/usr/(local|bin)/|^/usr/share/runelle2/' <<<"$contents" ||
    fail "outside the games layout: $(grep -E '^/usr/(local|bin)/|^/usr/share/runelle2/' <<<"$contents" | head -n 3)"
root="$tmp/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
grep -qx "game_data='/usr/share/games/runelle2'" "$root/usr/games/runelle2" ||
    fail "the launcher does not look in /usr/share/games/runelle2"
grep -qx 'Exec="/usr/games/runelle2"' "$root/usr/share/applications/runelle2.desktop" ||
    fail "the menu entry does not start /usr/games/runelle2"
head -n 1 "$root/usr/share/doc/runelle2/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not machine-readable"
grep -q "^License: Expat$" "$root/usr/share/doc/runelle2/copyright" || fail "copyright: no licence"

# ---- the validators -------------------------------------------------------------
tags=$(lintian --display-info --pedantic "$deb" 2>&1 | grep -v "running with root privileges")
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
