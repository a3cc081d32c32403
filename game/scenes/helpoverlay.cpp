// SPDX-License-Identifier: MIT
#include "game/scenes/helpoverlay.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "platform/tarn2.h"
#include "platform/tarn_bindings.h"

namespace {

std::string keyText(int action) {
    std::string name = tarn::keyName(Tarn_getBindings().keys[action]);
    // The cast to unsigned char comes first because toupper is undefined for negative values,
    // which a plain char may hold.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// A line of the overlay; the lines of an action fill in its key and pad
// button, in that order.
struct HelpLine {
    // With an action, the text must hold %s and then %d, matching the arguments helpLine passes.
    const char* format;
    int action;  // -1 for a fixed line
};

// Array order is screen order, and entry 0 is drawn as the heading. An entry missing at the end
// would be zero-filled: a null format with action 0, not -1.
constexpr HelpLine kLines[kHelpLineCount] = {
    {"HELP", -1},
    {"AIM: THE MOUSE OR THE PAD STICK", -1},
    {"FIRE: LEFT BUTTON  KEY %s  PAD %d", TARN_ACTION_BUTTON1},
    {"WARP: RIGHT BUTTON  KEY %s  PAD %d", TARN_ACTION_BUTTON2},
    {"BUTTON 3: MIDDLE  KEY %s  PAD %d", TARN_ACTION_BUTTON3},
    {"PAUSE: AS BUTTON 3  KEY %s  PAD %d", TARN_ACTION_PAUSE},
    {"TITLE: WARP SWITCHES THE IMAGE SET", -1},
    {"R OR PAD 3 ON A DIFFICULTY: ITS REPLAY", -1},
    {"REPLAY: HOLD F FAST  HOLD FIRE TO LEAVE", -1},
    {"O OR PAD 4: OPTIONS  F1 OR PAD 5: HELP", -1},
    {"F5: ICONIFY  F10: MOUSE ARROW", -1},
    {"F12: SCREENSHOT  HOLD ESCAPE: QUIT", -1},
    {"OPTIONS: ARROWS AND RETURN TOO", -1},
    {"F1 OR PAD 5 CLOSES THIS HELP", -1},
};

}  // namespace

// An index out of range leaves an empty string; a line longer than size is cut, still terminated.
void helpLine(int i, char* text, int size) {
    if (size <= 0) return;
    text[0] = '\0';
    if (i < 0 || i >= kHelpLineCount) return;
    const HelpLine& line = kLines[i];
    if (line.action < 0) {
        std::snprintf(text, static_cast<size_t>(size), "%s", line.format);
        return;
    }
    // The temporary string from keyText lives until the whole call ends, so its c_str() stays
    // valid while snprintf reads it.
    std::snprintf(text, static_cast<size_t>(size), line.format, keyText(line.action).c_str(),
                  Tarn_getBindings().pads[line.action]);
}

void drawHelpOverlay() {
    Tarn_setBlend(BLEND_ALPHA);
    Tarn_drawRect(24, 24, 592, 432, 0, 0, 0, 0, 24, 240);
    Tarn_drawRect(24, 24, 592, 432, 2, 0, 128, 255, 128, 255);
    char line[96];
    for (int i = 0; i < kHelpLineCount; ++i) {
        helpLine(i, line, sizeof line);
        if (i == 0) {
            Tarn_drawText(line, 48, 36, 1.0f, 255, 255, 255, 255);
            continue;
        }
        Tarn_drawText(line, 48, 92 + 26 * (i - 1), 0.4f, 255, 255, 255, 255);
    }
}
