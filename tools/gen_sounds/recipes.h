// SPDX-License-Identifier: MIT
// The sound effects of the game, one recipe each. Every recipe is plain
// synthesis from a fixed seed; the caller normalises and fades.
#pragma once

#include "tools/audiokit/sound.h"

namespace sfx {

audiokit::Sound shot();        // the blast fired at the cursor
audiokit::Sound destroy1();    // an enemy destroyed in a chain
audiokit::Sound destroy2();    // a knocked enemy absorbed by the player
audiokit::Sound destroy3();    // a boss blowing up
audiokit::Sound move();        // the warp to the cursor
audiokit::Sound item();        // a banana taken
audiokit::Sound click();       // menu rows and choices
audiokit::Sound crash();       // a boss shield breaking
audiokit::Sound damage();      // the player rammed by an enemy
audiokit::Sound clock();       // a tick for each of the last ten seconds
audiokit::Sound reflectHit();  // a reflection striking an enemy
audiokit::Sound pi();          // the beep at the start of a stage
audiokit::Sound title();       // one letter of the title typed in
audiokit::Sound clear();       // the stage-clear fanfare
audiokit::Sound kin();         // the metallic ring of a finished title or result

}  // namespace sfx
