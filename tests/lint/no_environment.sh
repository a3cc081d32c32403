#!/bin/sh
# SPDX-License-Identifier: MIT
# The shipped game reads no environment variable of its own: what it does
# depends on game.ini, its save file and its arguments only, so a player's
# environment cannot switch on a test mode. (SDL reads its own variables;
# test programs have theirs.) This lint lists every call in the sources of
# the shipped program that reads or changes the environment.
#   no_environment.sh <source folder>...  (each searched with its sub-folders)
status=0
for dir in "$@"; do
  if grep -rnE --include='*.cpp' --include='*.h' --include='*.c' \
      '\b(secure_)?getenv[ \t]*\(|\b(setenv|unsetenv|putenv|SDL_getenv|SDL_putenv)[ \t]*\(|\benviron\b' \
      "$dir"; then
    status=1
  fi
done
exit $status
