// SPDX-License-Identifier: MIT
// The help overlay of the title (F1 or pad button 5): every control, hotkey
// and the bindings in force, in the game's font over a dark panel.
#pragma once

constexpr int kHelpLineCount = 14;

// Line i of the overlay, with the current bindings filled in.
void helpLine(int i, char* text, int size);
void drawHelpOverlay();
