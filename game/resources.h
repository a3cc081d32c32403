// SPDX-License-Identifier: MIT
// The resource manifest: every texture and sound of the game, loaded once at
// start-up under its key.
#pragma once

#include <string>

// Loads the whole manifest, then creates the two scenes and starts the title.
void loadResources();
// Starts loading the manifest's files ahead (before Tarn_init may be), so
// that loadResources mostly hands them over; it changes nothing else.
void preloadResources();
