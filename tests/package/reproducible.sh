#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two builds of one commit, cloned into folders of different names and depths,
# give the same Debian packages byte for byte. Two whole builds of the game
# and its resources: long, so not part of the suite (whose package test checks
# the bounded part, no build folder named in the program); run it with
#   cmake --build build --target check_reproducible
#   reproducible.sh SOURCE_DIR
set -uo pipefail
source=${1:?usage: reproducible.sh SOURCE_DIR}
jobs=${JOBS:-$(nproc)}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# The checkout may belong to another user: a global configuration of the
# check's own lets git read it.
printf '[safe]\n\tdirectory = *\n' >"$tmp/gitconfig"
export GIT_CONFIG_GLOBAL="$tmp/gitconfig"
rev=$(git -C "$source" rev-parse HEAD) || fail "$source is not a git checkout"
sums=()
for dir in "$tmp/a" "$tmp/some/deeper/b-folder"; do
    git clone -q "$source" "$dir" && git -C "$dir" checkout -q "$rev" || fail "git clone"
    cmake -S "$dir" -B "$dir/build" -DRUNELLE_TESTS=OFF -DRUNELLE_BENCH=OFF >"$tmp/log" 2>&1 &&
        cmake --build "$dir/build" -j"$jobs" >>"$tmp/log" 2>&1 &&
        (cd "$dir/build" && cpack -G DEB >>"$tmp/log" 2>&1) || fail "build in $dir: $(tail -n 20 "$tmp/log")"
    sums+=("$(cd "$dir/build" && sha256sum ./*.deb)")
done
echo "${sums[0]}"
[ "${sums[0]}" = "${sums[1]}" ] || fail "the packages differ: ${sums[1]}"
echo "PASS: the same packages from two folders"
