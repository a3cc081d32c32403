// SPDX-License-Identifier: MIT
// Entry of the browser build: the game runs from its folder (the preloaded
// resource tree) with the save file restored from IndexedDB, exactly as the
// desktop program, and hears of a page the player left; when it ends the
// page offers to play again.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include "game/runelle2.h"
#include "game/scenes/scenedispatch.h"
#include "platform/web/web_focus.h"
#include "platform/web/web_save.h"

// clang-format off
EM_JS(void, tarn_web_ended, (int status), {
    // The page's shell shows the end state; run.log holds the reason.
    var reason = "";
    try {
        reason = FS.readFile('run.log', {encoding: 'utf8'});
    } catch (e) {
    }
    if (typeof Module.onGameEnded === 'function') Module.onGameEnded(status, reason);
});
// clang-format on

int main(int argc, char** argv) {
    // The browser's libc starts with a umask of 0777, which would leave the
    // files the game makes unreadable; a desktop session's is 022.
    umask(022);
    if (chdir(tarn_web::kGameDir) != 0) return 1;
    tarn_web::restoreSave();
    // A page the player left pauses play as the desktop's focus loss does.
    tarn_web::focusLostHandler = sceneFocusLost;
    const int status = runelle2Main(argc, argv);
    tarn_web::mirrorSave();
    tarn_web_ended(status);
    return status;
}
