// SPDX-License-Identifier: MIT
#include "tests/support/drawn_text.h"

#include <algorithm>

#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "platform/tarn_text.h"

namespace runner {

// Walks the recorded draw calls in order and rebuilds strings from runs of glyphs, taking position
// and colour from the first glyph of each. A glyph joins the previous one only if it lies further
// right with the same y, width and alpha; a change of r, g or b does not split the text.
std::vector<DrawnText> drawnTexts() {
    std::vector<DrawnText> texts;
    const headless::DrawCall* last = nullptr;
    for (const auto& c : headless::drawCalls()) {
        if (c.kind != headless::DrawKind::Glyph) {
            // Any other draw call ends the current text, even if the next glyph would continue its
            // line.
            last = nullptr;
            continue;
        }
        const int advance = Tarn_truncInt(c.w);
        const char ch = tarn::kFontTable[c.glyph];
        const bool sameLine = last != nullptr && last->y == c.y && last->w == c.w &&
                              last->a == c.a && c.x > last->x && advance > 0;
        if (sameLine) {
            // With an advance of 16, glyphs at x 100 and 132 are two cells apart, so one space
            // goes between them.
            const int cells = Tarn_truncInt((c.x - last->x) / advance);
            texts.back().text.append(static_cast<std::size_t>(std::max(0, cells - 1)), ' ');
            texts.back().text += ch;
        } else {
            texts.push_back(DrawnText{Tarn_truncInt(c.x), Tarn_truncInt(c.y), std::string(1, ch),
                                      c.r, c.g, c.b, c.a});
        }
        last = &c;
    }
    return texts;
}

bool wasDrawn(const std::string& text) {
    for (const auto& t : drawnTexts()) {
        if (t.text == text) return true;
    }
    return false;
}

}  // namespace runner
