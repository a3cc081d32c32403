// SPDX-License-Identifier: MIT
// The picture's buffer and its one scaled draw onto the window.
#include "platform/sdl/sdl_picture.h"

#include <GL/gl.h>
#ifndef __EMSCRIPTEN__
#include <GL/glext.h>
#endif
#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/sdl/sdl_batch.h"
#include "platform/sdl/sdl_state.h"
#include "platform/tarn2.h"

namespace tarn_sdl::picture {

namespace {

#ifndef __EMSCRIPTEN__
// The frame buffer object and ARB program functions, taken from the driver
// (core names first, else the extension's: the signatures are the same).
struct Functions {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLGENPROGRAMSARBPROC genPrograms = nullptr;
    PFNGLDELETEPROGRAMSARBPROC deletePrograms = nullptr;
    PFNGLBINDPROGRAMARBPROC bindProgram = nullptr;
    PFNGLPROGRAMSTRINGARBPROC programString = nullptr;
    PFNGLISPROGRAMARBPROC isProgram = nullptr;
    bool looked = false;
};

template <typename F>
F function(const char* core, const char* extension) {
    void* f = SDL_GL_GetProcAddress(core);
    if (f == nullptr) f = SDL_GL_GetProcAddress(extension);
    return reinterpret_cast<F>(f);
}

bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (all == nullptr) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(all, name); p != nullptr; p = std::strstr(p + n, name))
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}
#endif

struct Picture {
#ifndef __EMSCRIPTEN__
    Functions gl;
#endif
    GLuint framebuffer = 0;
    GLuint texture = 0;
    GLuint program = 0;
    bool scaled = false;
    int width = 0, height = 0;  // the buffer's, or the window's
};

Picture& thePicture() {
    static Picture p;
    return p;
}

// The renderer draws in software: every pixel of the window costs the CPU.
bool softwareRenderer() {
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (name == nullptr) return false;
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(soft) != std::string::npos) return true;
    return false;
}

#ifndef __EMSCRIPTEN__
void lookUp(Picture& p) {
    if (p.gl.looked) return;
    p.gl.looked = true;
    Functions& f = p.gl;
    if (hasExtension("GL_ARB_framebuffer_object") || hasExtension("GL_EXT_framebuffer_object")) {
        f.genFramebuffers =
            function<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers", "glGenFramebuffersEXT");
        f.deleteFramebuffers = function<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers",
                                                                     "glDeleteFramebuffersEXT");
        f.bindFramebuffer =
            function<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer", "glBindFramebufferEXT");
        f.framebufferTexture2D = function<PFNGLFRAMEBUFFERTEXTURE2DPROC>(
            "glFramebufferTexture2D", "glFramebufferTexture2DEXT");
        f.checkFramebufferStatus = function<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(
            "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT");
    }
    if (hasExtension("GL_ARB_fragment_program")) {
        f.genPrograms = function<PFNGLGENPROGRAMSARBPROC>("glGenProgramsARB", "glGenProgramsARB");
        f.deletePrograms =
            function<PFNGLDELETEPROGRAMSARBPROC>("glDeleteProgramsARB", "glDeleteProgramsARB");
        f.bindProgram = function<PFNGLBINDPROGRAMARBPROC>("glBindProgramARB", "glBindProgramARB");
        f.programString =
            function<PFNGLPROGRAMSTRINGARBPROC>("glProgramStringARB", "glProgramStringARB");
        f.isProgram = function<PFNGLISPROGRAMARBPROC>("glIsProgramARB", "glIsProgramARB");
    }
}

bool haveFramebuffers(const Functions& f) {
    return f.genFramebuffers != nullptr && f.deleteFramebuffers != nullptr &&
           f.bindFramebuffer != nullptr && f.framebufferTexture2D != nullptr &&
           f.checkFramebufferStatus != nullptr;
}

// The scaled draw's fragment program: the texel as it is. A program of one
// texture fetch sends the software renderer down its linear path, which
// fills such a quad several times faster than the fixed-function pipeline.
void makeProgram(Picture& p) {
    const Functions& f = p.gl;
    // A new video mode may have brought a new context without it.
    if (p.program != 0 && f.isProgram != nullptr && !f.isProgram(p.program)) p.program = 0;
    if (p.program != 0 || f.genPrograms == nullptr || f.bindProgram == nullptr ||
        f.programString == nullptr)
        return;
    static const char kCopy[] =
        "!!ARBfp1.0\n"
        "TEX result.color, fragment.texcoord[0], texture[0], 2D;\n"
        "END\n";
    f.genPrograms(1, &p.program);
    f.bindProgram(GL_FRAGMENT_PROGRAM_ARB, p.program);
    f.programString(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB,
                    static_cast<GLsizei>(sizeof kCopy - 1), kCopy);
    GLint error = -1;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &error);
    if (error != -1 && f.deletePrograms != nullptr) {
        f.deletePrograms(1, &p.program);
        p.program = 0;
    }
}

void release(Picture& p) {
    if (p.framebuffer != 0) {
        p.gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
        p.gl.deleteFramebuffers(1, &p.framebuffer);
        p.framebuffer = 0;
    }
    if (p.texture != 0) {
        glDeleteTextures(1, &p.texture);
        p.texture = 0;
    }
}

// The buffer at the game's size; false when the driver cannot draw into it.
bool makeBuffer(Picture& p, int w, int h) {
    if (!haveFramebuffers(p.gl)) return false;
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // In the order the renderer keeps a window's pixels, which its copy
    // paths read straight.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    p.gl.genFramebuffers(1, &p.framebuffer);
    p.gl.bindFramebuffer(GL_FRAMEBUFFER, p.framebuffer);
    p.gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.texture, 0);
    if (p.gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        release(p);
        return false;
    }
    return true;
}
#endif

}  // namespace

void apply() {
    State& s = state();
    Picture& p = thePicture();
    batch::finish();
    const bool resized = s.pictureW != s.screenWidth || s.pictureH != s.screenHeight;
    bool want = s.pictureMode == TARN_PICTURE_SCALED ||
                (s.pictureMode == TARN_PICTURE_AUTO && resized && softwareRenderer());
#ifdef __EMSCRIPTEN__
    want = false;  // the page scales the canvas
#else
    lookUp(p);
    if (p.scaled) release(p);
    if (want) want = makeBuffer(p, s.screenWidth, s.screenHeight);
    if (want) makeProgram(p);
#endif
    p.scaled = want;
    if (want) {
        p.width = s.screenWidth;
        p.height = s.screenHeight;
        glViewport(0, 0, p.width, p.height);
        s.drawScale = 1.0f;
    } else {
        p.width = s.windowW;
        p.height = s.windowH;
        // The viewport scales the picture into its place in the window
        // (OpenGL counts its y from the bottom); glClear is not bound by it,
        // so each clear also blacks the borders.
        glViewport(s.pictureX, s.windowH - s.pictureY - s.pictureH, s.pictureW, s.pictureH);
        s.drawScale = s.pictureScale;
    }
    // Whether the target keeps alpha decides which texels can be left out.
    resetBlendState();
}

void shutdown() {
    Picture& p = thePicture();
#ifndef __EMSCRIPTEN__
    if (p.scaled) release(p);
    if (p.program != 0 && p.gl.deletePrograms != nullptr) p.gl.deletePrograms(1, &p.program);
#endif
    p.program = 0;
    p.scaled = false;
#ifndef __EMSCRIPTEN__
    p.gl.looked = false;
#endif
}

bool scaled() {
    return thePicture().scaled;
}

int targetWidth() {
    return thePicture().width;
}

int targetHeight() {
    return thePicture().height;
}

void toWindow() {
#ifndef __EMSCRIPTEN__
    Picture& p = thePicture();
    if (!p.scaled) return;
    const State& s = state();
    p.gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.windowW, s.windowH);
    // A letterboxed picture leaves borders that only a clear reaches: the
    // strips beside and above and below it, not the pixels the picture
    // covers anyway (window rows counted from the bottom).
    const int bottom = s.windowH - s.pictureY - s.pictureH;
    const int strips[4][4] = {
        {0, 0, s.pictureX, s.windowH},
        {s.pictureX + s.pictureW, 0, s.windowW - s.pictureX - s.pictureW, s.windowH},
        {s.pictureX, 0, s.pictureW, bottom},
        {s.pictureX, bottom + s.pictureH, s.pictureW, s.windowH - bottom - s.pictureH}};
    bool scissor = false;
    for (const auto& r : strips) {
        if (r[2] <= 0 || r[3] <= 0) continue;
        if (!scissor) glEnable(GL_SCISSOR_TEST);
        scissor = true;
        glScissor(r[0], r[1], r[2], r[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    const GLboolean blending = glIsEnabled(GL_BLEND);
    if (blending) glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glEnable(GL_TEXTURE_2D);
    if (p.program != 0) {
        glEnable(GL_FRAGMENT_PROGRAM_ARB);
        p.gl.bindProgram(GL_FRAGMENT_PROGRAM_ARB, p.program);
    } else {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
    glPushMatrix();
    glLoadIdentity();
    // Clip coordinates of the picture's place; the buffer's row 0 is the
    // picture's bottom row, as the window's is.
    const float x0 = 2.0f * static_cast<float>(s.pictureX) / static_cast<float>(s.windowW) - 1;
    const float x1 =
        2.0f * static_cast<float>(s.pictureX + s.pictureW) / static_cast<float>(s.windowW) - 1;
    const float y0 =
        1 - 2.0f * static_cast<float>(s.pictureY + s.pictureH) / static_cast<float>(s.windowH);
    const float y1 = 1 - 2.0f * static_cast<float>(s.pictureY) / static_cast<float>(s.windowH);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x0, y0);
    glTexCoord2f(1, 0);
    glVertex2f(x1, y0);
    glTexCoord2f(1, 1);
    glVertex2f(x1, y1);
    glTexCoord2f(0, 1);
    glVertex2f(x0, y1);
    glEnd();
    glPopMatrix();
    if (p.program != 0) {
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
    } else {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    glDisable(GL_TEXTURE_2D);
    if (blending) glEnable(GL_BLEND);
    p.gl.bindFramebuffer(GL_FRAMEBUFFER, p.framebuffer);
    glViewport(0, 0, p.width, p.height);
#endif
}

}  // namespace tarn_sdl::picture
