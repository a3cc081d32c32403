#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser test: the desktop game's title screenshot first (the real
# binary on a private Xvfb, F12), then the browser build in headless
# Chromium against it (web_test.mjs).
#   tests/web/run.sh BUILD_WEB DESKTOP_GAME_DIR
# Screenshots go to $WEB_SHOTS when set, otherwise to a temporary folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build_web=$1
. "$here/../e2e/scenes/scenes_lib.sh"
SC_SHOTS=${WEB_SHOTS:-}
sc_setup "$2"
shots=$SC_SHOTS

e2e_start_game
sleep 3
sc_shot desktop_title
cp "$GAME_RUN/tarnshot.bmp" "$shots/desktop_title.bmp"
e2e_hold_key Escape 300
e2e_wait_exit

# puppeteer-core at the version of package-lock.json, from the npm registry.
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
    (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi
node "$here/web_test.mjs" "$build_web" "$shots/desktop_title.bmp" "$shots"
