// SPDX-License-Identifier: MIT
// Internal state of the SDL 1.2 / OpenGL / SDL_mixer backend, shared by its
// source files. Game code never includes this.
#pragma once

#include <GL/gl.h>
#include <SDL.h>

#include <array>
#include <string>

#include "platform/sdl/sdl_cells.h"
#include "platform/tarn2.h"

namespace tarn_sdl {

// A mask as a texture keeps it: {-1, 0, 0} for none, the key colour, or
// {-2, x, y} for the colour of a pixel. Raises for an unknown form.
std::array<int, 3> storedMask(const TarnMask& mask);

// One loaded image: the OpenGL texture and which of its texels can change a
// pixel (the pixels themselves are OpenGL's alone once uploaded).
class Texture {
public:
    explicit Texture(const std::string& fileName);                 // no transparency
    Texture(const std::string& fileName, int c0, int c1, int c2);  // colour key
    Texture(const std::string& fileName, int px, int py);          // colour of a pixel
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    virtual const std::string& getFileName() const;
    virtual const std::array<int, 3>& getMask() const;
    virtual void makeTexture(SDL_Surface* image);
    virtual void setColorKey(SDL_Surface* image, uint32_t colour);
    virtual SDL_Surface* loadBmp(const std::string& name);
    virtual void bind();

    GLuint id = 0;
    int width = 0;
    int height = 0;
    std::string fileName;
    std::array<int, 3> mask{};
    Coverage coverage;

private:
    void load();                      // from the file, or from what was loaded ahead
    void upload(SDL_Surface* image);  // to OpenGL; frees the image
};

// The loading steps of a texture, also run ahead of it (sdl_preload.h): the
// file as 32-bit RGBA, and a colour's texels made transparent.
SDL_Surface* readRgbaBmp(const std::string& fileName);
void keyOut(SDL_Surface* image, uint32_t colour);

struct State {
    bool initialised = false;
    int screenWidth = 0;
    int screenHeight = 0;
    uint32_t videoFlags = 0;
    int screenOffsetX = 0;
    int screenOffsetY = 0;
    // Where the game picture lies in the opened surface (window pixels, y
    // down) and its scale; the viewport is set to it, everything outside is
    // only ever cleared to black.
    int windowW = 0;
    int windowH = 0;
    int pictureX = 0;
    int pictureY = 0;
    int pictureW = 0;
    int pictureH = 0;
    float pictureScale = 1.0f;
    // The desktop's size as SDL told it before the first mode set, and the
    // window scale asked for (0: the largest that fits).
    int desktopW = 0;
    int desktopH = 0;
    int windowScale = 0;
    // After a new video mode the mouse is put back on this game pixel for a
    // few frames: SDL centres it when full screen opens, after our warp.
    int warpFrames = 0;
    int warpX = 0;
    int warpY = 0;
    // Window pixels per game pixel of what is drawn: the picture's scale, or
    // 1 where it is drawn at the game's size and scaled (sdl_picture.h).
    float drawScale = 1.0f;
    int pictureMode = TARN_PICTURE_AUTO;
    SDL_Joystick* joystick = nullptr;
    // The audio device opened; without one every sound and music call does
    // nothing (the game plays on in silence).
    bool audioOpen = false;
    Texture* font = nullptr;
    // No frame has begun yet (Tarn_clearScreen), and how far the warm-up of
    // the shader variants the first frames need got (sdl_core.cpp).
    bool framesBegun = false;
    int warmUpSteps = 0;
    bool warmUpEnded = false;
    bool settled = false;
};

State& state();

// A line width in game pixels as OpenGL wants it, in window pixels.
inline float windowLineWidth(int lineWidth) {
    return static_cast<float>(lineWidth) * state().drawScale;
}

// The font's file and colour key (Tarn_loadFont).
inline constexpr char kFontFile[] = "resource/font/font.bmp";
inline constexpr TarnMask kFontMask{0, 255, 0};

// Sets the video mode the state asks for (its flags and window scale) and
// fits the picture into it; false when SDL could set none.
bool openVideoMode();

// Shutdown helpers of the texture and text files.
void deleteFont();

}  // namespace tarn_sdl
