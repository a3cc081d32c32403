#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release tarball (packaging/dist.cmake): made twice from this checkout it
# is the same byte for byte; it holds exactly the tracked files under
# runelle2-<version>/ (no build folder, node_modules or .git, even where the
# checkout has them), and made again from the unpacked tarball, where there is
# no git, it is the same once more.
#   dist.sh SOURCE_DIR VERSION EPOCH
set -uo pipefail
source=${1:?usage: dist.sh SOURCE_DIR VERSION EPOCH}
version=${2:?}
epoch=${3:?}
name=runelle2-$version
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
dist() { # SOURCE OUTPUT
    "${CMAKE:-cmake}" -DSOURCE_DIR="$1" -DOUTPUT="$2" -DNAME="$name" -DEPOCH="$epoch" \
        -P "$source/packaging/dist.cmake" >"$tmp/dist.log" 2>&1 || fail "dist: $(cat "$tmp/dist.log")"
}

# A checkout with the clutter a developer's has: a build folder, node_modules,
# an editor file, an untracked file.
# The checkout may belong to another user (the suite run as a build daemon
# over root's clone): git reads that only with safe.directory in a global
# configuration, so the test gives it one of its own.
printf '[safe]\n\tdirectory = *\n' >"$tmp/gitconfig"
export GIT_CONFIG_GLOBAL="$tmp/gitconfig"
git clone -q "$source" "$tmp/src" || fail "git clone"
mkdir -p "$tmp/src/build-x/game" "$tmp/src/tests/web/node_modules/dep"
echo x >"$tmp/src/build-x/game/run.log"
echo x >"$tmp/src/tests/web/node_modules/dep/index.js"
echo x >"$tmp/src/game/.main.cpp.swp"
dist "$tmp/src" "$tmp/one.tar.xz"
dist "$tmp/src" "$tmp/two.tar.xz"
cmp -s "$tmp/one.tar.xz" "$tmp/two.tar.xz" || fail "two tarballs of one checkout differ"

listed=$(tar -tJf "$tmp/one.tar.xz" | sort) || fail "not a tar.xz"
expected=$( (git -C "$tmp/src" ls-files; echo .dist-files) | sed "s|^|$name/|" | sort)
[ "$listed" = "$expected" ] || fail "contents differ from the tracked files: $(diff <(echo "$expected") <(echo "$listed") | head -n 8)"
for path in CMakeLists.txt README.md LICENSE game/main.cpp; do
    grep -qxF "$name/$path" <<<"$listed" || fail "not in the tarball: $path"
done
! grep -Eq "^$name/(build|\.git/|.*node_modules|.*\.swp$)" <<<"$listed" ||
    fail "clutter in the tarball: $(grep -E "^$name/(build|\.git/|.*node_modules|.*\.swp$)" <<<"$listed" | head -n 3)"
owners=$(tar -tvJf "$tmp/one.tar.xz" | awk '{print $2}' | sort -u)
[ "$owners" = "0/0" ] || fail "owners: $owners"

# From the unpacked tarball, which is no git checkout: its .dist-files lists.
mkdir "$tmp/unpacked" && tar -xJf "$tmp/one.tar.xz" -C "$tmp/unpacked" || fail "unpack"
dist "$tmp/unpacked/$name" "$tmp/three.tar.xz"
cmp -s "$tmp/one.tar.xz" "$tmp/three.tar.xz" || fail "the tarball made from the unpacked tarball differs"
echo "PASS: $(wc -c <"$tmp/one.tar.xz") bytes, $(wc -l <<<"$listed") files"
