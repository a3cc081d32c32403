// SPDX-License-Identifier: MIT
// The image sets: the four stage textures come from one folder, the default
// "resource/image/" or an unlocked set chosen on the title screen.
#pragma once

#include <string>

#include "platform/tarn2.h"

// One sheet of a manifest: its key, its file and how its transparency is
// read.
struct ManifestImage {
    const char* key;
    const char* file;
    TarnMask mask;
};

// The four stage textures ("back", "player", "enemy", "enemy2") from one
// image-set folder; loading again replaces them.
void loadImages(const std::string& folder);
// Starts loading the same four ahead (Tarn_preloadTexture).
void preloadImages(const std::string& folder);

// The end screens' pictures ("result", "staff"), each a large sheet shown
// only on its own screen: checked where the manifest names them (failing
// there as a load would) and loaded when their screen first draws.
void preloadScreenImages();
void checkScreenImages();
// Loads the picture of that key unless it is loaded already.
void openScreenImage(const char* key);
