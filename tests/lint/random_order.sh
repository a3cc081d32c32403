#!/bin/sh
# SPDX-License-Identifier: MIT
# Two Tarn_random calls in one statement leave their order to the compiler
# (function arguments are evaluated in an unspecified order), so a seeded run
# would play differently under another compiler. Each value must be drawn into
# a variable of its own first. This lint lists every statement of the game's
# sources that holds more than one call.
#   random_order.sh <source folder>...  (each searched with its sub-folders)
status=0
for dir in "$@"; do
  for file in $(find "$dir" -name '*.cpp' -o -name '*.h' | sort); do
    awk -v file="$file" '
      # Strip line comments, then gather text up to each ";" or "{"/"}".
      { sub(/\/\/.*/, "") }
      {
        text = text " " $0
        while (match(text, /[;{}]/)) {
          stmt = substr(text, 1, RSTART)
          text = substr(text, RSTART + 1)
          n = gsub(/Tarn_random[ \t]*\(/, "&", stmt)
          if (n > 1) {
            printf "%s:%d: %d Tarn_random calls in one statement:%s\n", file, NR, n, stmt
            bad = 1
          }
        }
      }
      END { exit bad }
    ' "$file" || status=1
  done
done
exit $status
