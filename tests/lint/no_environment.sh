#!/bin/sh
# SPDX-License-Identifier: MIT
# The shipped game reads no environment variable of its own: what it does
# depends on game.ini, its save file, its options and its arguments, so a
# player's environment cannot switch on a test mode. SDL's own variables
# (SDL_*) are SDL's: the game may look at them before SDL does. This lint
# lists every call in the sources of the shipped program that reads or
# changes another variable, or the environment as a whole.
#   no_environment.sh <source folder>...  (each searched with its sub-folders)
calls='\b(secure_getenv|getenv|setenv|unsetenv|putenv|SDL_getenv|SDL_putenv)[ \t]*\('
found=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.c' "$calls|\\benviron\\b" "$@" |
    grep -vE "$calls\"SDL_[A-Z0-9_]+\"")
[ -z "$found" ] && exit 0
echo "$found"
exit 1
