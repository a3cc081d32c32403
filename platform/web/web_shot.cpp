// SPDX-License-Identifier: MIT
// F12 in the browser: the screenshot the SDL backend saves becomes a
// download of the same BMP file. The browser's SDL neither copies a 24-bit
// surface's pixels nor writes BMP files, so both steps are defined here.
#include <GL/gl.h>
#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <vector>

// clang-format off
EM_JS(void, tarn_web_download, (int rwops, const uint8_t* bytes, int length), {
    // The browser's SDL keeps each file handle as {filename} in SDL.rwops.
    var entry = SDL.rwops[rwops];
    var name = entry && entry.filename ? entry.filename.split('/').pop() : 'tarnshot.bmp';
    var blob = new Blob([HEAPU8.slice(bytes, bytes + length)], {type: 'image/bmp'});
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    Module.downloads = (Module.downloads || 0) + 1;
});
// clang-format on

namespace {

void put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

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

// The surface as a 24-bit bottom-up BMP, offered as a download under the
// file's name.
int SDL_SaveBMP_RW(SDL_Surface* surface, SDL_RWops* dst, int) {
    if (surface == nullptr || surface->pixels == nullptr) return -1;
    const int w = surface->w;
    const int h = surface->h;
    const int stride = (3 * w + 3) & ~3;
    std::vector<uint8_t> out;
    out.reserve(54 + static_cast<size_t>(stride) * h);
    out.push_back('B');
    out.push_back('M');
    put(out, 54 + stride * h, 4);
    put(out, 0, 4);
    put(out, 54, 4);
    put(out, 40, 4);
    put(out, w, 4);
    put(out, h, 4);
    put(out, 1, 2);
    put(out, 24, 2);
    put(out, 0, 4);
    put(out, stride * h, 4);
    put(out, 2835, 4);
    put(out, 2835, 4);
    put(out, 0, 4);
    put(out, 0, 4);
    for (int y = h - 1; y >= 0; --y) {
        const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) {
            out.push_back(row[4 * x + 2]);
            out.push_back(row[4 * x + 1]);
            out.push_back(row[4 * x]);
        }
        for (int pad = 3 * w; pad < stride; ++pad) out.push_back(0);
    }
    tarn_web_download(static_cast<int>(reinterpret_cast<intptr_t>(dst)), out.data(),
                      static_cast<int>(out.size()));
    return 0;
}

}  // extern "C"
