// SPDX-License-Identifier: MIT
// The image sets: the four stage textures come from one folder, the default
// "resource/image/" or an unlocked set chosen on the title screen.
#pragma once

#include <string>

// The four stage textures ("back", "player", "enemy", "enemy2") from one
// image-set folder; loading again replaces them.
void loadImages(const std::string& folder);
// Starts loading the same four ahead (Tarn_preloadTexture).
void preloadImages(const std::string& folder);
