// SPDX-License-Identifier: MIT
// The SDL 1.2 backend: window, OpenGL projection, audio device, the frame
// step, cursor, screenshot and shutdown.
#include <GL/gl.h>
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdarg>
#include <vector>

#include "platform/sdl/sdl_batch.h"
#include "platform/sdl/sdl_files.h"
#include "platform/sdl/sdl_state.h"
#include "platform/tarn2.h"
#include "platform/tarn_frame.h"
#include "platform/tarn_input.h"
#include "platform/tarn_log.h"
#include "platform/tarn_quit.h"
#include "platform/tarn_text.h"

namespace tarn_sdl {

State& state() {
    static State s;
    return s;
}

namespace {

class SdlFrame : public tarn::FrameBackend {
public:
    uint32_t ticks() override { return SDL_GetTicks(); }
    void sleepOneMs() override { SDL_Delay(1); }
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
    bool pollQuitEvent() override {
        bool quit = false;
        SDL_Event event;
        // Drain everything: a close followed by other events still quits.
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) quit = true;
        return quit;
    }
    void iconify() override { SDL_WM_IconifyWindow(); }
    void toggleCursor() override { Tarn_toggleCursor(); }
    void screenShot() override { Tarn_screenShot(); }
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

    // Ours before SDL's: SDL keeps handlers that are already there.
    tarn::installQuitSignals();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK) < 0)
        throw TarnError("Tarn_init: Couldn't initialize SDL");
    if (SDL_SetVideoMode(width, height, 0, s.videoFlags) == nullptr)
        throw TarnError("Tarn_init: Couldn't set video mode");
    if (fullScreen) Tarn_toggleCursor();  // the cursor starts shown

    // y grows downward, one unit per pixel; multiplied onto the current
    // (model-view) matrix, which every immediate draw call saves and
    // restores. The batch keeps this matrix and applies it on the CPU
    // (sdl_batch.h).
    glOrtho(0, width, height, 0, -1, 1);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    tarn_sdl::batch::init();
    tarn_sdl::resetBlendState();

    Tarn_setCaption("%s", caption.c_str());

    if (SDL_Surface* icon = tarn_sdl::loadBmpFile("resource/tarn.bmp")) {
        SDL_WM_SetIcon(icon, nullptr);
        SDL_FreeSurface(icon);
    }

    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 8192) < 0)
        throw TarnError(std::string("Tarn_init: ") + Mix_GetError());

    tarn::clearRunLog();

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

void Tarn_quit() {
    tarn_sdl::State& s = state();
    tarn_sdl::deleteFont();
    Tarn_disposeTexture("");
    tarn_sdl::batch::shutdown();
    if (s.joystick != nullptr) {
        SDL_JoystickClose(s.joystick);
        s.joystick = nullptr;
    }
    Mix_HaltChannel(-1);
    Tarn_stopBgm(0);
    Tarn_disposeWAV("");
    Mix_CloseAudio();
    SDL_Quit();
}

void Tarn_setCaption(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = tarn::vformat(format, args);
    va_end(args);
    SDL_WM_SetCaption(text.c_str(), nullptr);
}

void Tarn_clearScreen() {
    tarn_sdl::batch::flush();
    glClear(GL_COLOR_BUFFER_BIT);
}

void Tarn_swapBuffers() {
    tarn_sdl::batch::flush();
    SDL_GL_SwapBuffers();
}

void Tarn_waitFrame(int intervalMs) {
    tarn_sdl::SdlFrame frame;
    tarn::waitFrame(frame, intervalMs);
}

void Tarn_toggleCursor() {
    SDL_ShowCursor(SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE ? SDL_DISABLE : SDL_ENABLE);
}

void Tarn_screenShot() {
    const int w = state().screenWidth;
    const int h = state().screenHeight;
    const int pitch = 3 * w;
    std::vector<unsigned char> pixels(static_cast<size_t>(pitch) * static_cast<size_t>(h));
    tarn_sdl::batch::flush();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());

    // OpenGL reads bottom-up, BMP rows are stored top-down from SDL's view.
    for (int i = 0; i < h / 2; ++i) {
        unsigned char* top = pixels.data() + static_cast<size_t>(i) * pitch;
        unsigned char* bottom = pixels.data() + static_cast<size_t>(h - 1 - i) * pitch;
        for (int j = 0; j < pitch; ++j) std::swap(top[j], bottom[j]);
    }

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceFrom(pixels.data(), w, h, 24, pitch, 0x0000FF, 0x00FF00, 0xFF0000, 0);
    if (surface == nullptr) return;
    tarn_sdl::saveBmpFile(surface, "tarnshot.bmp");
    SDL_FreeSurface(surface);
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
    SDL_GetMouseState(&x, nullptr);
    return x;
}

int Tarn_getMouseY() {
    int x = 0;
    int y = 0;
    if (tarn::injectedPointer(&x, &y)) return y;
    SDL_GetMouseState(nullptr, &y);
    return y;
}
