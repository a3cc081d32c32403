#!/bin/sh
# SPDX-License-Identifier: MIT
# Every source, script and build file of the project carries the licence
# line near its top (after a #! line, or a format's required first line), so
# a file copied out of the tree still says under what terms.
#   spdx.sh <source root>
# Lists the files without it. Binary and key = value test inputs kept byte
# for byte (tests/fuzz/regressions, but for its Lua scripts) and prose (*.md)
# are not sources.
root=$1
cd "$root" || exit 2
# Without git (a release tarball, a machine without it) every file is listed
# but those .gitignore names: build folders, the browser test's node_modules.
# Its patterns are read as git reads them: a leading / anchors to the root, a
# trailing / names a folder, a name without / matches at any depth.
ignored() {
  [ -f .gitignore ] || return 1
  while IFS= read -r pattern; do
    case "$pattern" in '' | '#'*) continue ;; esac
    pattern=${pattern%/}
    case "$pattern" in
      /*)
        pattern=${pattern#/}
        # shellcheck disable=SC2254
        case "$1" in $pattern | $pattern/*) return 0 ;; esac
        ;;
      */*)
        # shellcheck disable=SC2254
        case "$1" in $pattern | $pattern/*) return 0 ;; esac
        ;;
      *)
        # shellcheck disable=SC2254
        case "$1" in $pattern | */$pattern | $pattern/* | */$pattern/*) return 0 ;; esac
        ;;
    esac
  done <.gitignore
  return 1
}
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files)
else
  files=$(find . -type f ! -path './.git/*' | sed 's|^\./||' | while IFS= read -r f; do
    ignored "$f" || echo "$f"
  done)
fi
status=0
for f in $files; do
  case "$f" in
    tests/fuzz/regressions/lua/*.lua) ;;
    tests/fuzz/regressions/*|*.md|LICENSE|*.png|*.bmp|*.wav|*.ogg|*.rpl|*.svg) continue ;;
    *.cpp|*.h|*.c|*.sh|*.py|*.mjs|*.cmake|*.txt|*.lua|*.song|*.ini|*.in|*.6|*.js|*.html|*.xml|.gitignore|.clang-format|scripts/*|.ci/*) ;;
    *) continue ;;
  esac
  [ -f "$f" ] || continue
  if ! head -n 3 "$f" | grep -q 'SPDX-License-Identifier: MIT'; then
    echo "$f: no SPDX-License-Identifier: MIT line in its first three lines"
    status=1
  fi
done
exit $status
