// SPDX-License-Identifier: MIT
// Control surface of the headless platform implementation: the same Tarn_*
// functions as the real backend, but drawing, sound and music are recorded
// instead of performed, input is scripted and the clock is simulated. Linked
// into the tests, the headless runner and the benchmark in place of the
// SDL backend.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace headless {

enum class DrawKind { Texture, Rect, Triangle, Circle, Glyph };

// One recorded draw call, with everything resolved that the real backend
// would compute: the quad's top-left corner on screen (screen offset
// included), its size, the source rectangle after the srcW/srcH = 0 rule,
// the rotation, colour and the blend mode in force.
struct DrawCall {
    DrawKind kind;
    std::string key;  // texture key; "font" for glyphs of the general font
    float x, y;  // top-left corner of the quad (Texture, Glyph, Rect), or centre (Triangle, Circle)
    float w, h;  // drawn size; radius in w for circles, size in w for triangles
    int srcX, srcY, srcW, srcH;
    float angle;
    int r, g, b, a;
    int lineWidth;
    int blend;
    int glyph;  // table index for Glyph, -1 otherwise
};

struct SoundCall {
    std::string key;  // "halt" entries record Tarn_haltChannel
    int loops;
    int channel;
};

struct MusicCall {
    std::string op;  // "play", "stop", "volume"
    std::string fileName;
    int loops;
    int ms;  // fade-in / fade-out milliseconds, or the volume for "volume"
};

// Resets every recording, the input state, the texture and sound registries
// and the clock; leaves Tarn_init's screen size at 640 x 480 unless given.
void reset(int screenWidth = 640, int screenHeight = 480);

// Recording is off by default (it allocates); tests switch it on when they
// check draw calls.
void setRecording(bool on);
const std::vector<DrawCall>& drawCalls();
const std::vector<SoundCall>& soundCalls();
const std::vector<MusicCall>& musicCalls();
// The files named ahead (Tarn_preloadTexture, Tarn_preloadWAV) and the files
// loaded, in order, as "image FILE c0 c1 c2" or "sound FILE".
const std::vector<std::string>& preloadedFiles();
const std::vector<std::string>& loadedFiles();
void clearRecords();
int drawCallCount();  // counted even while recording is off
bool isMusicPlaying();
// What the mixer would use: every channel's volume (the effect scale) and
// the music's (the game's volume times the music scale / 128).
int effectVolume();
int mixerMusicVolume();
std::string currentMusic();

// Registers a texture of the given pixel size without reading a file (also
// implied by Tarn_loadTexture, which reads the BMP header for the size when
// the file exists and raises the loader's message when it does not).
void addTexture(const std::string& key, int width, int height);

// Scripted input. The values take effect at the next Tarn_waitFrame, which
// samples them exactly like the real backend samples SDL.
void setMouse(int x, int y);
void setMouseButtons(uint8_t mask);
// Off by default: the pointer set is read at once. On, the game reads the
// pointer of the last Tarn_waitFrame, like the real backend, whose pointer
// moves only when the frame step pumps the window events (replays record it
// there).
void setLatchedPointer(bool on);
void setKey(int key, bool down);
void setJoystick(int buttonCount);  // 0 = no joystick
void setJoyButton(int button, bool down);
void setJoyAxes(int16_t x, int16_t y);
// Events as a window carries them between two frames: the button or key
// goes down or up as with the set* calls, and the next Tarn_waitFrame takes
// the change even when a later event undid it before that frame (a press
// and release between two frames counts as pushed for one frame).
// mouseButtonEvent takes SDL's button numbers: 1 left, 2 middle, 3 right.
void mouseButtonEvent(int button, bool down);
void keyEvent(int key, bool down);
void joyButtonEvent(int button, bool down);
// The next Tarn_init raises this message instead of starting, as the real
// one does without a display ("" = starts; reset() clears it).
void failInit(const std::string& message);
// Whether the window has the input focus (and is not iconified), as the
// next Tarn_waitFrame samples it; true after reset().
void setFocus(bool has);
void requestQuit();  // a window-close event at the next Tarn_waitFrame
// The window-close event arrives at the waits-th Tarn_waitFrame from now
// (1 = the next one), to let a whole program run a number of frames.
void requestQuitAfter(int waits);
// Tarn_pollQuit answers true from its polls-th call from now on (1 = the
// next one), as if the window were closed while a script turn runs; it also
// answers true while Escape is held (setKey) or after SIGINT or SIGTERM.
// pollCount() counts its calls since reset().
void requestQuitAtPoll(int polls);
int pollCount();

// Simulated clock: Tarn_waitFrame sleeps by advancing it; tests may advance
// it to stand for time spent drawing. sleepCount() counts 1 ms sleeps.
uint32_t ticks();
void advanceTicks(uint32_t ms);
int sleepCount();
int screenShotCount();

// The desktop's size (1920 x 1080 after reset()), which bounds the window
// scale; videoModeCount() counts Tarn_setVideoMode calls since reset().
void setDesktop(int width, int height);
int videoModeCount();

// Window-side effects of the hotkeys and of Tarn_init.
bool cursorShown();
int iconifyCount();
int swapCount();  // Tarn_swapBuffers calls since reset()
// The mode of the last valid Tarn_setBlend; -1 before any (the start-up
// default factors one, zero).
int blendMode();
std::string caption();
// The mode of the last Tarn_setPictureMode (TARN_PICTURE_AUTO before any).
int pictureMode();

}  // namespace headless
