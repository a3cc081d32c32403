// SPDX-License-Identifier: MIT
// The platform layer: window, frame pacing, input, drawing, sound, text and
// math. Game code reaches SDL, OpenGL and SDL_mixer only through these
// functions, so the whole game can also run against the headless
// implementation used by the tests.
#pragma once

#include <cstdint>
#include <string>

#include "platform/tarn_error.h"

// ---- blend modes --------------------------------------------------------
enum {
    BLEND_NONE = 0,
    BLEND_ALPHA = 1,
    BLEND_ADD = 2,
    BLEND_MUL = 3,
    BLEND_INVERT = 4,
    BLEND_SCREEN = 5,
    BLEND_EXCLUSION = 6,
};

// Size of the SDL 1.2 key set.
constexpr int TARN_KEY_COUNT = 323;

// Key codes used by the game and the hotkeys (SDL 1.2 values).
constexpr int TARN_KEY_BACKSPACE = 8;
constexpr int TARN_KEY_RETURN = 13;
constexpr int TARN_KEY_ESCAPE = 27;
constexpr int TARN_KEY_SPACE = 32;
constexpr int TARN_KEY_C = 99;
constexpr int TARN_KEY_F = 102;  // fast-forward while watching a replay
constexpr int TARN_KEY_O = 111;  // the options screen, from the title
constexpr int TARN_KEY_P = 112;  // the pause
constexpr int TARN_KEY_R = 114;  // watch a difficulty's replay from the title
constexpr int TARN_KEY_X = 120;
constexpr int TARN_KEY_Z = 122;
constexpr int TARN_KEY_UP = 273;
constexpr int TARN_KEY_DOWN = 274;
constexpr int TARN_KEY_RIGHT = 275;
constexpr int TARN_KEY_LEFT = 276;
constexpr int TARN_KEY_F1 = 282;  // the help overlay
constexpr int TARN_KEY_F5 = 286;
constexpr int TARN_KEY_F10 = 291;
constexpr int TARN_KEY_F12 = 293;

// Mouse button bits of the sampled mask.
constexpr int TARN_MOUSE_LEFT = 1 << 0;
constexpr int TARN_MOUSE_MIDDLE = 1 << 1;
constexpr int TARN_MOUSE_RIGHT = 1 << 2;

// ---- life cycle and frame -----------------------------------------------
void Tarn_init(const std::string& caption, int width, int height, bool fullScreen);
void Tarn_quit();
// How a scaled picture is drawn (game.ini's PICTURE): AUTO draws it at the
// game's size and scales it once where the renderer is software, at the
// window's scale elsewhere; SCALED and NATIVE choose one of the two. May be
// called before Tarn_init; after it, applied at once.
enum { TARN_PICTURE_AUTO = 0, TARN_PICTURE_SCALED = 1, TARN_PICTURE_NATIVE = 2 };
void Tarn_setPictureMode(int mode);
void Tarn_setCaption(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Tarn_logException(const TarnError& error);
void Tarn_clearScreen();
void Tarn_swapBuffers();
void Tarn_waitFrame(int intervalMs);
// Looks only at the quit sources - a window close waiting in the queue,
// Escape held, SIGINT or SIGTERM - without drawing, waiting or sampling the
// frame's input; true when the run should end. Never throws: the script host
// calls it from inside the interpreter while a turn runs long.
bool Tarn_pollQuit();
void Tarn_toggleCursor();
void Tarn_screenShot();
int Tarn_getScreenWidth();
int Tarn_getScreenHeight();

// ---- the window -------------------------------------------------------------
// The window scale the next Tarn_init opens a window at: 0 (the default) for
// the largest that fits the desktop, else clamped to 1 .. that largest.
void Tarn_setStartWindowScale(int scale);
// The largest whole-number window scale that fits the desktop (1 when its
// size is unknown), and the scale a window opens at now.
int Tarn_getMaxWindowScale();
int Tarn_getWindowScale();
bool Tarn_isFullScreen();
// Opens the picture anew while the game runs: a window at windowScale (as
// Tarn_setStartWindowScale takes it), or full screen at the desktop's size.
// Textures, sounds and the rest stay loaded; the game pixel under the
// pointer stays under it. Raises "Tarn_setVideoMode: Couldn't set video
// mode" when no mode could be set.
void Tarn_setVideoMode(int windowScale, bool fullScreen);

// ---- input --------------------------------------------------------------
int Tarn_getMouseX();
int Tarn_getMouseY();
uint8_t Tarn_getMousePushed();
bool Tarn_isKeyDown(int key);
bool Tarn_isKeyPushed(int key);
bool Tarn_isJoyButtonPushed(int button);
bool Tarn_isJoyDirDown(int dir);
bool Tarn_isJoyDirPushed(int dir);
// The window had lost the input focus or was iconified at the last frame
// wait (the gameplay scene pauses on it).
bool Tarn_isFocusLost();
// The game buttons: their bound keys (z / x / c by default) and pad buttons
// (0 / 1 / 2), mouse left / right / middle, pushed in the last sample. The
// pause's key and pad button (p, 7) work as the third button.
bool isButton1Pushed();
bool isButton2Pushed();
bool isButton3Pushed();

// ---- bindings -------------------------------------------------------------
// What the player chose for each action: a key and a pad button (the mouse
// buttons stay as they are), and the stick's speed in percent.
enum {
    TARN_ACTION_BUTTON1 = 0,
    TARN_ACTION_BUTTON2 = 1,
    TARN_ACTION_BUTTON3 = 2,
    TARN_ACTION_PAUSE = 3,
    TARN_ACTION_COUNT = 4,
};
struct TarnBindings {
    int keys[TARN_ACTION_COUNT] = {TARN_KEY_Z, TARN_KEY_X, TARN_KEY_C, TARN_KEY_P};
    int pads[TARN_ACTION_COUNT] = {0, 1, 2, 7};
    int stickSpeed = 100;
    bool operator==(const TarnBindings&) const = default;
};
// Takes effect at once; back to the defaults when the input is reset.
void Tarn_setBindings(const TarnBindings& bindings);
const TarnBindings& Tarn_getBindings();

// ---- replays: the input tap -----------------------------------------------
// What the game logic reads of one input sample: the pointer and the three
// game buttons of each device, held (TARN_SAMPLE_* bits). The key bits stand
// for each button's bound key (named after the default ones), the pad bits
// for its bound pad button.
struct TarnInputSample {
    int x = 0;
    int y = 0;
    uint16_t buttons = 0;
};
constexpr uint16_t TARN_SAMPLE_MOUSE_LEFT = 1 << 0;
constexpr uint16_t TARN_SAMPLE_MOUSE_MIDDLE = 1 << 1;
constexpr uint16_t TARN_SAMPLE_MOUSE_RIGHT = 1 << 2;
constexpr uint16_t TARN_SAMPLE_KEY_Z = 1 << 3;
constexpr uint16_t TARN_SAMPLE_KEY_X = 1 << 4;
constexpr uint16_t TARN_SAMPLE_KEY_C = 1 << 5;
constexpr uint16_t TARN_SAMPLE_JOY_0 = 1 << 6;
constexpr uint16_t TARN_SAMPLE_JOY_1 = 1 << 7;
constexpr uint16_t TARN_SAMPLE_JOY_2 = 1 << 8;
constexpr uint16_t TARN_SAMPLE_ALL = (1 << 9) - 1;
// Called at the end of every Tarn_waitFrame, after the hotkeys, with the
// buttons just sampled from the devices (the pointer left for the tap to ask
// for). Returning true replaces the sample: until the next one the game reads
// the pointer and the game buttons from it, pushed against the sample it
// replaced last. Every other key, the hotkeys and quitting keep reading the
// devices. nullptr removes the tap.
using TarnInputTap = bool (*)(TarnInputSample& sample);
void Tarn_setInputTap(TarnInputTap tap);
// The sample the game reads now and the buttons of the one before.
TarnInputSample Tarn_getInputSample(uint16_t* previousButtons);
// Makes the game read the given sample (pushed against previousButtons) until
// the next Tarn_waitFrame; Tarn_stopInjecting goes back to the devices.
void Tarn_injectInput(const TarnInputSample& sample, uint16_t previousButtons);
void Tarn_stopInjecting();

// ---- math ---------------------------------------------------------------
float Tarn_sin(float rad);
float Tarn_cos(float rad);
float Tarn_atan2(float y, float x);
float Tarn_sinDeg(float deg);
float Tarn_cosDeg(float deg);
float Tarn_atan2Deg(float y, float x);
float Tarn_abs(float v);
float Tarn_log10(float v);
float Tarn_hypot(float a, float b);
int Tarn_random(int min, int max);
// Reseeds the generator; the program seeds it once from a clock at start,
// tests and the headless runner seed it to replay a run.
void Tarn_seedRandom(uint64_t seed);
// The generator's whole state: a replay starts its stage from it.
void Tarn_getRandomState(uint32_t state[4]);
void Tarn_setRandomState(const uint32_t state[4]);
bool Tarn_hitCircle(float x1, float y1, float x2, float y2, float r1, float r2);

// Float to int, truncating toward zero like a C cast, but defined for every
// input: NaN gives 0 and values beyond the int range clamp to its ends.
int Tarn_truncInt(double v);
int64_t Tarn_truncInt64(double v);

// ---- textures and shapes ------------------------------------------------
struct TarnMask {
    int c0, c1, c2;
};
// The two masks that are not a colour key (r, g, b): no transparency at all,
// and the colour of the sheet's top-left pixel as the key.
inline constexpr TarnMask TARN_MASK_OPAQUE{-1, 0, 0};
inline constexpr TarnMask TARN_MASK_TOP_LEFT_PIXEL{-2, 0, 0};
void Tarn_loadTexture(const std::string& key, const std::string& fileName, TarnMask mask);
// Starts reading and converting the file in the background, so that a later
// Tarn_loadTexture of the same file and mask (or Tarn_loadWAV of the same
// file) only hands it over; it reports nothing itself: the load reports
// whatever it would have. May be called before Tarn_init.
void Tarn_preloadTexture(const std::string& fileName, TarnMask mask);
// Reads the file as Tarn_loadTexture would, failing with its words, and
// keeps nothing: a picture loaded only when its screen first opens is still
// checked where the manifest names it.
void Tarn_checkTexture(const std::string& fileName, TarnMask mask);
void Tarn_disposeTexture(const std::string& key);
void Tarn_drawTexture(const std::string& key, float x, float y, int srcX, int srcY, int srcW,
                      int srcH, float scaleX, float scaleY, float angle, int r, int g, int b,
                      int a);
void Tarn_drawTextureCenter(const std::string& key, float x, float y, int srcX, int srcY, int srcW,
                            int srcH, float scaleX, float scaleY, float angle, int r, int g, int b,
                            int a);
void Tarn_drawRect(int x, int y, int w, int h, int lineWidth, float angle, int r, int g, int b,
                   int a);
void Tarn_drawRectCenter(int cx, int cy, int halfW, int halfH, int lineWidth, float angle, int r,
                         int g, int b, int a);
void Tarn_drawTriangle(float x, float y, float size, float angle, int lineWidth, int r, int g,
                       int b, int a);
void Tarn_drawCircle(float x, float y, float radius, int lineWidth, int r, int g, int b, int a);
void Tarn_setBlend(int mode);
void Tarn_setScreenOffset(int x, int y);

// ---- sound and music ----------------------------------------------------
void Tarn_loadWAV(const std::string& key, const std::string& fileName);
void Tarn_preloadWAV(const std::string& fileName);
void Tarn_playWAV(const std::string& key, int loops, int channel);
void Tarn_haltChannel(int channel);
void Tarn_disposeWAV(const std::string& key);
void Tarn_playBgm(const std::string& fileName, int loops, int fadeInMs);
void Tarn_stopBgm(int fadeOutMs);
int Tarn_getBgmVolume();
void Tarn_setBgmVolume(int volume);
// The player's volumes, 0..128 (game.ini's SE_VOLUME and BGM_VOLUME): every
// effect plays at se/128 and the music at the game's own volume times
// bgm/128; Tarn_getBgmVolume still answers the game's own volume.
void Tarn_setVolumeScale(int se, int bgm);

// ---- text ---------------------------------------------------------------
void Tarn_loadFont();
void Tarn_drawText(const char* text, int x, int y, float scale, int r, int g, int b, int a);
void Tarn_drawTextf(int x, int y, float scale, int r, int g, int b, int a, const char* format, ...)
    __attribute__((format(printf, 8, 9)));
int Tarn_getFps();
void Tarn_drawFps(int x, int y);
// Draws text with the digit font "font2" ("0123456789:", 12 x 15 cells);
// (x, y) is the centre of the first glyph, each next glyph 12 pixels right.
void drawNumberText(const std::string& text, int x, int y, int r, int g, int b, int a);
