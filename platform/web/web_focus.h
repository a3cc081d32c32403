// SPDX-License-Identifier: MIT
// The page's hidden tab, blurred window or minimised browser, told to the
// game: the platform notices it (web_sdl.cpp), the entry names whom to tell
// (web_main.cpp), as the platform may not include the game's scenes.
#pragma once

namespace tarn_web {

// Called at the start of the first frame after the page was hidden or lost
// the focus (once, however long it was away); nullptr: nobody to tell.
extern void (*focusLostHandler)();

}  // namespace tarn_web
