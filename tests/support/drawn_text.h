// SPDX-License-Identifier: MIT
// The texts a headless run drew, read back from the recorded draw calls.
#pragma once

#include <string>
#include <vector>

namespace runner {

// The texts of the general font among the recorded draw calls: consecutive
// glyphs on one line joined back into their string, the skipped cells of
// spaces (and of bytes the font lacks) restored as spaces.
struct DrawnText {
    int x, y;
    std::string text;
    int r, g, b, a;
};
std::vector<DrawnText> drawnTexts();
// True when some drawn text equals text.
bool wasDrawn(const std::string& text);

}  // namespace runner
