// SPDX-License-Identifier: MIT
// F12 in the browser: reading the screen back as red, green and blue bytes,
// and the 24-bit surface made of them, which WebGL and the browser's SDL
// do not provide (web_bmp.cpp then offers the BMP as a download).
#include <GL/gl.h>
#include <SDL.h>

#include <cstdint>
#include <vector>

extern "C" {

// The browser's own glReadPixels, under the name it also answers to.
void emscripten_glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                             GLenum type, void* pixels);
void emscripten_glPixelStorei(GLenum name, GLint value);

// WebGL reads only RGBA bytes; red, green and blue bytes are read as RGBA and
// packed, with the rows aligned as GL_PACK_ALIGNMENT says.
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                  void* pixels) {
    if (format != GL_RGB || type != GL_UNSIGNED_BYTE || width <= 0 || height <= 0) {
        emscripten_glReadPixels(x, y, width, height, format, type, pixels);
        return;
    }
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    const size_t rowBytes = 3 * static_cast<size_t>(width);
    const size_t a = alignment > 0 ? static_cast<size_t>(alignment) : 1;
    const size_t stride = (rowBytes + a - 1) / a * a;
    std::vector<uint8_t> rgba(4 * static_cast<size_t>(width) * static_cast<size_t>(height));
    emscripten_glPixelStorei(GL_PACK_ALIGNMENT, 4);
    emscripten_glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    emscripten_glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    for (GLsizei row = 0; row < height; ++row) {
        const uint8_t* in = rgba.data() + 4 * static_cast<size_t>(width) * row;
        uint8_t* out = static_cast<uint8_t*>(pixels) + stride * row;
        for (GLsizei i = 0; i < width; ++i, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
}

// A copy of 24-bit pixels (red, green, blue in memory) as a 32-bit surface
// the page's SDL can free.
SDL_Surface* SDL_CreateRGBSurfaceFrom(void* pixels, int width, int height, int depth, int pitch,
                                      Uint32, Uint32, Uint32, Uint32) {
    if (depth != 24 || width <= 0 || height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x000000FF, 0x0000FF00,
                                          0x00FF0000, 0xFF000000);
    if (s == nullptr || s->pixels == nullptr) return nullptr;
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = static_cast<const uint8_t*>(pixels) + y * pitch;
        uint8_t* out = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < width; ++x, in += 3, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 255;
        }
    }
    return s;
}

}  // extern "C"
