#!/bin/sh
# SPDX-License-Identifier: MIT
# The licence lint in a tree that is not a git checkout (a release tarball):
# what .gitignore names (build folders, node_modules, editor files) is not
# checked, everything else is.
#   spdx_without_git.sh <spdx.sh>
lint=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
mkdir -p "$tmp/game" "$tmp/build-asan" "$tmp/tests/web/node_modules/dep" "$tmp/sub"
printf '# SPDX-License-Identifier: MIT\n/build*/\n*.swp\n/tests/web/node_modules/\n' >"$tmp/.gitignore"
printf '// SPDX-License-Identifier: MIT\nint a;\n' >"$tmp/game/a.cpp"
printf 'int b;\n' >"$tmp/build-asan/b.cpp"
printf 'module.exports = 1;\n' >"$tmp/tests/web/node_modules/dep/index.js"
printf 'int c;\n' >"$tmp/sub/c.cpp.swp"
out=$(sh "$lint" "$tmp") || fail "ignored files were checked: $out"
printf 'int d;\n' >"$tmp/game/d.cpp"
out=$(sh "$lint" "$tmp") && fail "a file without the line passed"
[ "$out" = "game/d.cpp: no SPDX-License-Identifier: MIT line in its first three lines" ] ||
  fail "unexpected report: $out"
echo PASS
