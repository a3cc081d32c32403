// SPDX-License-Identifier: MIT
// The SDL 1.2 backend: window, OpenGL projection, audio device, the frame
// step, cursor, screenshot and shutdown.
#include <GL/gl.h>
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/sdl_batch.h"
#include "platform/sdl/sdl_files.h"
#include "platform/sdl/sdl_hooks.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_preload.h"
#include "platform/sdl/sdl_state.h"
#include "platform/tarn2.h"
#include "platform/tarn_frame.h"
#include "platform/tarn_input.h"
#include "platform/tarn_joystick_device.h"
#include "platform/tarn_log.h"
#include "platform/tarn_quit.h"
#include "platform/tarn_screen.h"
#include "platform/tarn_text.h"

namespace tarn_sdl {

State& state() {
    static State s;
    return s;
}

namespace {

#ifndef __EMSCRIPTEN__
// SDL opens and reads whatever SDL_JOYSTICK_DEVICE names: only the names
// that can be joysticks reach it, and the game plays on without the rest.
void keepOnlyJoysticks() {
    const char* named = std::getenv("SDL_JOYSTICK_DEVICE");
    if (named == nullptr) return;
    std::vector<std::string> refusals;
    const std::string kept = tarn::keepJoystickDevices(named, refusals);
    for (const std::string& line : refusals) std::fprintf(stderr, "%s\n", line.c_str());
    if (refusals.empty()) return;
    if (kept.empty()) {
        unsetenv("SDL_JOYSTICK_DEVICE");
    } else {
        setenv("SDL_JOYSTICK_DEVICE", kept.c_str(), 1);
    }
}
#endif

// The mouse in game pixels: the picture's offset and scale undone, clamped
// to the picture (a pointer on the black border aims at the nearest edge).
void gameMouse(int* x, int* y) {
    const State& s = state();
    int wx = 0;
    int wy = 0;
    SDL_GetMouseState(&wx, &wy);
    *x = tarn::windowToGame(wx, s.pictureX, s.pictureScale, s.screenWidth);
    *y = tarn::windowToGame(wy, s.pictureY, s.pictureScale, s.screenHeight);
}

// The first frames' shader variants. The software renderer compiles one
// for each combination of blending, alpha test and texturing at its first
// draw: a few milliseconds each from the shader cache, tens without it. The
// title's opening wait would only sleep, so it compiles them instead: each
// step draws a glyph (white, and tinted), a filled rectangle a few pixels
// large in one blend mode (those the title draws with). They land in
// the back buffer before any frame began, and the first frame rewrites all
// of it (it clears it, or its first draw covers every pixel); the blend
// state then goes back to OpenGL's own, which the first frame starts from.
constexpr int kWarmUpBlends[] = {BLEND_ALPHA, BLEND_ADD};
constexpr int kWarmUpSteps = static_cast<int>(sizeof kWarmUpBlends / sizeof kWarmUpBlends[0]);
// A step starts only this long before the wait's end, so that from the
// shader cache the wait ends on time; compiled from scratch the first step
// can outlast it, and the first frame is then that much cheaper.
constexpr int kWarmUpStepMs = 40;

// Moves the system mouse onto the middle of a game pixel.
void warpMouse(int gx, int gy) {
    const State& s = state();
    const float half = s.pictureScale / 2;
    SDL_WarpMouse(static_cast<Uint16>(s.pictureX + gx * s.pictureScale + half),
                  static_cast<Uint16>(s.pictureY + gy * s.pictureScale + half));
}

bool warmUpStep(uint32_t deadline) {
    State& s = state();
    if (s.framesBegun || s.warmUpEnded || s.warmUpSteps >= kWarmUpSteps || s.font == nullptr)
        return false;
    if (static_cast<int32_t>(deadline - SDL_GetTicks()) < kWarmUpStepMs) return false;
    Tarn_setBlend(kWarmUpBlends[s.warmUpSteps]);
    Tarn_drawText("A", 0, 0, 0.25f, 255, 255, 255, 255);  // drawn as the texel is
    Tarn_drawText("A", 0, 0, 0.25f, 255, 255, 255, 128);  // texel times colour
    Tarn_drawRect(0, 0, 4, 4, 0, 0, 255, 255, 255, 128);
    batch::flush();
    ++s.warmUpSteps;
    return true;
}

// When the wait that warmed up ends, however many steps it managed (a cold
// shader cache can make the first one outlast the wait): the blend state
// goes back to OpenGL's own and no later wait warms up again.
void endWarmUp() {
    State& s = state();
    if (s.warmUpSteps == 0 || s.warmUpEnded) return;
    s.warmUpEnded = true;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    batch::discardClearFragments(false);
    resetBlendState();
}

// The opening wait's first sleep ends the loading (sdl_preload.h).
bool settleAfterLoading() {
    State& s = state();
    if (s.framesBegun || s.settled) return false;
    s.settled = true;
    preload::settle();
    return true;
}

}  // namespace

bool openVideoMode() {
    State& s = state();
    const bool fullScreen = (s.videoFlags & SDL_FULLSCREEN) != 0;
    tarn::PictureFit fit =
        fullScreen ? tarn::fullScreenFit(s.desktopW, s.desktopH, s.screenWidth, s.screenHeight)
                   : tarn::windowFitAt(s.windowScale, s.desktopW, s.desktopH, s.screenWidth,
                                       s.screenHeight);
    // The game never tests depth; without a depth buffer the software
    // renderer fills faster and may copy texel rows straight to the screen.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Surface* surface = SDL_SetVideoMode(fit.windowW, fit.windowH, 0, s.videoFlags);
    if (surface == nullptr) return false;
    // A full screen SDL could not give at the asked size is fitted anew.
    if (fullScreen && (surface->w != fit.windowW || surface->h != fit.windowH))
        fit = tarn::fullScreenFit(surface->w, surface->h, s.screenWidth, s.screenHeight);
    s.windowW = fit.windowW;
    s.windowH = fit.windowH;
    s.pictureX = fit.x;
    s.pictureY = fit.y;
    s.pictureW = fit.w;
    s.pictureH = fit.h;
    s.pictureScale = fit.scale;
    return true;
}

namespace {

class SdlFrame : public tarn::FrameBackend {
public:
    explicit SdlFrame(uint32_t waitEnds) : deadline(waitEnds) {}
    uint32_t ticks() override { return SDL_GetTicks(); }
    void sleepOneMs() override {
        if (!settleAfterLoading() && !warmUpStep(deadline)) SDL_Delay(1);
    }
    uint8_t mouseButtons() override { return SDL_GetMouseState(nullptr, nullptr); }
    const uint8_t* keyStates(int* count) override { return SDL_GetKeyState(count); }
    void updateJoystick() override { SDL_JoystickUpdate(); }
    bool joyButton(int button) override {
        return SDL_JoystickGetButton(state().joystick, button) == 1;
    }
    int16_t joyAxis(int axis) override {
        // SDL answers 0 for a missing joystick.
        return SDL_JoystickGetAxis(state().joystick, axis);
    }
    void mousePosition(int* x, int* y) override {
        gameMouse(x, y);
        State& s = state();
        if (s.warpFrames <= 0) return;
        s.warpFrames -= 1;
        if (*x == s.warpX && *y == s.warpY) return;
        warpMouse(s.warpX, s.warpY);
        *x = s.warpX;
        *y = s.warpY;
    }
    bool hasInputFocus() override {
        const uint8_t app = SDL_GetAppState();
        return (app & SDL_APPINPUTFOCUS) != 0 && (app & SDL_APPACTIVE) != 0;
    }
    bool pollQuitEvent() override {
        bool quit = false;
        SDL_Event event;
        // Drain everything: a close followed by other events still quits.
        // Every press and release is kept for the next sample, which would
        // otherwise see only the state the last of them left.
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT:
                    quit = true;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    tarn::latchMouseButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    tarn::latchKey(event.key.keysym.sym, event.type == SDL_KEYDOWN);
                    break;
                case SDL_JOYBUTTONDOWN:
                case SDL_JOYBUTTONUP:
                    if (event.jbutton.which == 0)
                        tarn::latchJoyButton(event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
                    break;
                default:
                    break;
            }
        }
        return quit;
    }
    void iconify() override { SDL_WM_IconifyWindow(); }
    void toggleCursor() override { Tarn_toggleCursor(); }
    void screenShot() override { Tarn_screenShot(); }
    void frameDue() override { batch::showNow(); }

private:
    uint32_t deadline;
};

}  // namespace
}  // namespace tarn_sdl

using tarn_sdl::state;

void Tarn_init(const std::string& caption, int width, int height, bool fullScreen) {
    tarn_sdl::State& s = state();
    if (s.initialised) return;
    s.screenWidth = width;
    s.screenHeight = height;
    s.videoFlags = SDL_OPENGL | (fullScreen ? SDL_FULLSCREEN : 0);

    // The font loads on the worker meanwhile, as the game's files may.
    Tarn_preloadTexture(tarn_sdl::kFontFile, tarn_sdl::kFontMask);

#ifndef __EMSCRIPTEN__
    tarn_sdl::keepOnlyJoysticks();
#endif
    // Ours before SDL's: SDL keeps handlers that are already there. Without
    // the parachute: its handlers for SIGSEGV, SIGQUIT and the like shut SDL
    // down inside the signal, which can deadlock in the X library (one
    // Ctrl-\ in twenty hung in XSync); the default actions end the game.
    tarn::installQuitSignals();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK | SDL_INIT_NOPARACHUTE) < 0)
        throw TarnError("Tarn_init: Couldn't initialize SDL");
    // SDL starts without audio when no driver opens and says why only now:
    // later calls overwrite its error text.
    std::string noSound;
    char driver[32];
    if (SDL_AudioDriverName(driver, sizeof driver) == nullptr) noSound = SDL_GetError();
    tarn_sdl::preload::sdlStarted();
    // Before the first mode set SDL reports the desktop's own mode; full
    // screen opens at exactly that size, so the display mode never switches.
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    s.desktopW = info != nullptr ? info->current_w : 0;
    s.desktopH = info != nullptr ? info->current_h : 0;
    if (!tarn_sdl::openVideoMode()) throw TarnError("Tarn_init: Couldn't set video mode");
    tarn::setPointerBounds(width, height);
    // The game draws its own cursor in every scene: the system arrow starts
    // hidden (whatever the library started with); F10 brings it back.
    SDL_ShowCursor(SDL_DISABLE);

    // y grows downward, one unit per game pixel; multiplied onto the current
    // (model-view) matrix, which every immediate draw call saves and
    // restores. The batch keeps this matrix and applies it on the CPU
    // (sdl_batch.h). Where the picture goes, and at which scale it is
    // drawn, is the picture's own affair (sdl_picture.h).
    glOrtho(0, width, height, 0, -1, 1);
    glClearColor(0, 0, 0, 0);
    tarn_sdl::picture::apply();
    tarn_sdl::batch::init();

    Tarn_setCaption("%s", caption.c_str());

    if (SDL_Surface* icon = tarn_sdl::loadBmpFile("resource/tarn.bmp")) {
        SDL_WM_SetIcon(icon, nullptr);
        SDL_FreeSurface(icon);
    }

    // No sound device is no reason not to play: the game goes on silent
    // (sdl_sound.cpp) and says why once, after the log is emptied.
    if (noSound.empty()) {
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 8192) == 0) {
            s.audioOpen = true;
            tarn_sdl::preload::audioOpened();
        } else {
            noSound = Mix_GetError();
        }
    }

    tarn::clearRunLog();
    if (!s.audioOpen) {
        tarn::logNotice("Tarn_init: no sound: " +
                        (noSound.empty() ? std::string("the audio device did not open") : noSound));
    }

    if (SDL_NumJoysticks() >= 1) {
        s.joystick = SDL_JoystickOpen(0);
        if (s.joystick == nullptr) throw TarnError(SDL_GetError());
        tarn::setJoystick(true, SDL_JoystickNumButtons(s.joystick));
    } else {
        tarn::setJoystick(false, 0);
    }

    Tarn_loadFont();
    glEnable(GL_BLEND);

    s.screenOffsetX = s.screenOffsetY = 0;
    s.initialised = true;
}

void Tarn_setStartWindowScale(int scale) {
    state().windowScale = std::max(0, scale);
}

int Tarn_getMaxWindowScale() {
    const tarn_sdl::State& s = state();
    return tarn::windowScale(s.desktopW, s.desktopH, s.screenWidth, s.screenHeight);
}

int Tarn_getWindowScale() {
    const tarn_sdl::State& s = state();
    return static_cast<int>(
        tarn::windowFitAt(s.windowScale, s.desktopW, s.desktopH, s.screenWidth, s.screenHeight)
            .scale);
}

bool Tarn_isFullScreen() {
    return (state().videoFlags & SDL_FULLSCREEN) != 0;
}

void Tarn_setVideoMode(int windowScale, bool fullScreen) {
    tarn_sdl::State& s = state();
    // The game pixel under the pointer, put back under it in the new mode.
    const int gx = Tarn_getMouseX();
    const int gy = Tarn_getMouseY();
    tarn_sdl::batch::finish();
    tarn_sdl::batch::showNow();
    const uint32_t oldFlags = s.videoFlags;
    const int oldScale = s.windowScale;
    s.windowScale = std::max(0, windowScale);
    s.videoFlags = SDL_OPENGL | (fullScreen ? SDL_FULLSCREEN : 0);
    if (!tarn_sdl::openVideoMode()) {
        // Back to the mode that worked.
        s.videoFlags = oldFlags;
        s.windowScale = oldScale;
        if (!tarn_sdl::openVideoMode())
            throw TarnError("Tarn_setVideoMode: Couldn't set video mode");
    }
    // The picture's buffer and its scaled draw belong to the surface.
    tarn_sdl::picture::apply();
    tarn_sdl::warpMouse(gx, gy);
    s.warpFrames = 10;
    s.warpX = gx;
    s.warpY = gy;
    tarn::pinPointer(gx, gy);
}

void Tarn_quit() {
    tarn_sdl::State& s = state();
    // Nothing may still be loading when the device and SDL go.
    tarn_sdl::preload::shutdown();
    tarn_sdl::deleteFont();
    Tarn_disposeTexture("");
    tarn_sdl::batch::shutdown();
    tarn_sdl::picture::shutdown();
    if (s.joystick != nullptr) {
        SDL_JoystickClose(s.joystick);
        s.joystick = nullptr;
    }
    if (s.audioOpen) {
        Mix_HaltChannel(-1);
        Tarn_stopBgm(0);
        Tarn_disposeWAV("");
        Mix_CloseAudio();
        s.audioOpen = false;
    }
    SDL_Quit();
}

void Tarn_setPictureMode(int mode) {
    tarn_sdl::State& s = state();
    s.pictureMode = mode;
    if (!s.initialised) return;
    tarn_sdl::picture::apply();
}

void Tarn_setCaption(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = tarn::vformat(format, args);
    va_end(args);
    SDL_WM_SetCaption(text.c_str(), nullptr);
}

void Tarn_clearScreen() {
    state().framesBegun = true;
    tarn_sdl::batch::clear();
}

void Tarn_swapBuffers() {
    // Shown when the frame wait ends (sdl_batch.h).
    tarn_sdl::batch::present();
}

void Tarn_waitFrame(int intervalMs) {
    // When the wait ends, as tarn::waitFrame reckons it.
    const uint32_t last = tarn::frameState().lastTick;
    tarn_sdl::SdlFrame frame((last == 0 ? SDL_GetTicks() : last) +
                             static_cast<uint32_t>(intervalMs));
    tarn::waitFrame(frame, intervalMs);
    tarn_sdl::endWarmUp();
}

void Tarn_toggleCursor() {
    SDL_ShowCursor(SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE ? SDL_DISABLE : SDL_ENABLE);
}

void Tarn_screenShot() {
    // The picture is read where it lies and scaled back down to the game's
    // size, each game pixel the mean of the window pixels whose centres fall
    // in it, so the file is always WIDTH x HEIGHT: from the picture's own
    // buffer as it is, where it is drawn at the game's size.
    const tarn_sdl::State& s = state();
    const int w = s.screenWidth;
    const int h = s.screenHeight;
    const bool own = tarn_sdl::picture::scaled();
    const int pw = own ? w : s.pictureW;
    const int ph = own ? h : s.pictureH;
    std::vector<unsigned char> window(static_cast<size_t>(3 * pw) * static_cast<size_t>(ph));
    tarn_sdl::batch::finish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(own ? 0 : s.pictureX, own ? 0 : s.windowH - s.pictureY - ph, pw, ph, GL_RGB,
                 GL_UNSIGNED_BYTE, window.data());

    const int pitch = 3 * w;
    std::vector<unsigned char> pixels(static_cast<size_t>(pitch) * static_cast<size_t>(h));
    auto span = [&](int i, int size, int windowSize, int& from, int& to) {
        from = static_cast<int>(std::ceil(i * static_cast<double>(windowSize) / size - 0.5));
        to = static_cast<int>(std::ceil((i + 1) * static_cast<double>(windowSize) / size - 0.5));
        from = std::clamp(from, 0, windowSize - 1);
        to = std::clamp(to, from + 1, windowSize);
    };
    for (int y = 0; y < h; ++y) {
        int y0 = 0;
        int y1 = 0;
        span(y, h, ph, y0, y1);
        for (int x = 0; x < w; ++x) {
            int x0 = 0;
            int x1 = 0;
            span(x, w, pw, x0, x1);
            unsigned sum[3] = {0, 0, 0};
            for (int wy = y0; wy < y1; ++wy)
                for (int wx = x0; wx < x1; ++wx)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += window[(static_cast<size_t>(wy) * pw + wx) * 3 + c];
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            // OpenGL reads bottom-up, BMP rows are stored top-down from SDL's view.
            unsigned char* out = pixels.data() + static_cast<size_t>(h - 1 - y) * pitch + 3 * x;
            for (int c = 0; c < 3; ++c) out[c] = static_cast<unsigned char>((sum[c] + n / 2) / n);
        }
    }

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceFrom(pixels.data(), w, h, 24, pitch, 0x0000FF, 0x00FF00, 0xFF0000, 0);
    if (surface == nullptr) return;
    tarn_sdl::saveBmpFile(surface, "tarnshot.bmp");
    SDL_FreeSurface(surface);
}

int tarn_sdl::warmUpStepsDone() {
    return state().warmUpSteps;
}

int Tarn_getScreenWidth() {
    return state().screenWidth;
}
int Tarn_getScreenHeight() {
    return state().screenHeight;
}

int Tarn_getMouseX() {
    int x = 0;
    int y = 0;
    if (tarn::injectedPointer(&x, &y)) return x;
    // Where the pointer was put while SDL may still move the mouse.
    if (state().warpFrames > 0) return state().warpX;
    int mx = 0;
    int my = 0;
    tarn_sdl::gameMouse(&mx, &my);
    tarn::currentPointer(mx, my, x, y);
    return x;
}

int Tarn_getMouseY() {
    int x = 0;
    int y = 0;
    if (tarn::injectedPointer(&x, &y)) return y;
    // Where the pointer was put while SDL may still move the mouse.
    if (state().warpFrames > 0) return state().warpY;
    int mx = 0;
    int my = 0;
    tarn_sdl::gameMouse(&mx, &my);
    tarn::currentPointer(mx, my, x, y);
    return y;
}
