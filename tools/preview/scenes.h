// SPDX-License-Identifier: MIT
// Mock screens made of the generated sheets, drawn as the game draws them.
#pragma once

#include <string>
#include <vector>

namespace preview {

// Writes scene_image.png ... scene_image4.png (a play field per image set)
// and scene_title.png into out; returns the files written (a screen whose
// sheets are missing is skipped).
std::vector<std::string> writeScenes(const std::string& root, const std::string& out);

}  // namespace preview
