// SPDX-License-Identifier: MIT
// The general bitmap font and the frame counter.
#include <GL/gl.h>

#include <cstdarg>

#include "platform/sdl/sdl_batch.h"
#include "platform/sdl/sdl_state.h"
#include "platform/tarn2.h"
#include "platform/tarn_text.h"

namespace tarn_sdl {

// Draws text as one textured quad per glyph, cut from a grid of equal cells in the font texture
// held in the shared state. Loading deletes any earlier font first, and deletion flushes the batch
// because queued quads still name that texture's id. Without a font, drawing does nothing.
void deleteFont() {
    batch::flush();
    delete state().font;
    state().font = nullptr;
}

}  // namespace tarn_sdl

using tarn_sdl::state;

void Tarn_loadFont() {
    tarn_sdl::deleteFont();
    // If the constructor throws, the font stays null from the deletion above, so no dangling
    // pointer remains.
    state().font = new tarn_sdl::Texture(tarn_sdl::kFontFile, tarn_sdl::kFontMask.c0,
                                         tarn_sdl::kFontMask.c1, tarn_sdl::kFontMask.c2);
}

void Tarn_drawText(const char* text, int x, int y, float scale, int r, int g, int b, int a) {
    tarn_sdl::Texture* font = state().font;
    if (font == nullptr) return;
    const float cellU = static_cast<float>(tarn::kFontCellW) / static_cast<float>(font->width);
    const float cellV = static_cast<float>(tarn::kFontCellH) / static_cast<float>(font->height);
    const float w = scale * tarn::kFontCellW;
    const float h = scale * tarn::kFontCellH;
    if (!tarn_sdl::batch::immediate()) {
        const tarn_sdl::Xform screen =
            tarn_sdl::batch::screenXform(state().screenOffsetX, state().screenOffsetY);
        const tarn_sdl::BatchColour c = tarn_sdl::batch::colour(r, g, b, a);
        const bool white = tarn_sdl::batch::opaqueWhite(r, g, b, a);
        const float xy[8] = {0, 0, w, 0, w, h, 0, h};
        tarn::layoutText(text, x, scale, [&](int glyph, int gx) {
            // Column is the remainder, row the quotient: with 16 columns, glyph 35 would sit in
            // column 3, row 2.
            float u = static_cast<float>(glyph % tarn::kFontColumns) * cellU;
            float v = static_cast<float>(glyph / tarn::kFontColumns) * cellV;
            const float uv[8] = {u, v, u + cellU, v, u + cellU, v + cellV, u, v + cellV};
            tarn_sdl::Xform m = screen;
            // The layout already started from x, so only y is added here.
            m.translate(static_cast<float>(gx), static_cast<float>(y));
            tarn_sdl::batch::polygon(font->id, m, 4, xy, uv, c, false, white);
        });
        return;
    }
    font->bind();
    // The casts keep the low eight bits, so 256 becomes 0, not 255.
    glColor4ub(static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b),
               static_cast<GLubyte>(a));
    tarn::layoutText(text, x, scale, [&](int glyph, int gx) {
        float u = static_cast<float>(glyph % tarn::kFontColumns) * cellU;
        float v = static_cast<float>(glyph / tarn::kFontColumns) * cellV;
        // Each glyph needs its own push and pop, as translations accumulate: offsets 8 and then 16
        // would put the second glyph at 24.
        glPushMatrix();
        glTranslatef(static_cast<float>(state().screenOffsetX),
                     static_cast<float>(state().screenOffsetY), 0);
        glTranslatef(static_cast<float>(gx), static_cast<float>(y), 0);
        glBegin(GL_POLYGON);
        glTexCoord2f(u, v);
        glVertex2f(0, 0);
        glTexCoord2f(u + cellU, v);
        glVertex2f(w, 0);
        glTexCoord2f(u + cellU, v + cellV);
        glVertex2f(w, h);
        glTexCoord2f(u, v + cellV);
        glVertex2f(0, h);
        glEnd();
        tarn_sdl::batch::countImmediate(4);
        glPopMatrix();
    });
    // Undoes the enable in bind(), so later untextured drawing does not sample the font.
    glDisable(GL_TEXTURE_2D);
}
