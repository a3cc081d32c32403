// SPDX-License-Identifier: MIT
#include "game/scenes/optionsscreen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "game/effects/sound.h"
#include "game/scenes/imageset.h"
#include "game/scenes/scenetitle.h"
#include "platform/tarn2.h"
#include "platform/tarn_bindings.h"
#include "platform/tarn_error.h"
#include "settings/sysinfo.h"

namespace {

// Indexed by the Row value, so the order must follow the enum. A label too few still compiles and
// leaves a null pointer at the end.
constexpr const char* kRowLabels[OptionsScreen::RowCount] = {
    "EFFECTS VOLUME", "MUSIC VOLUME", "WINDOW SCALE", "FULL SCREEN", "PICTURE",  "FIRE KEY",
    "WARP KEY",       "BUTTON 3 KEY", "PAUSE KEY",    "FIRE PAD",    "WARP PAD", "BUTTON 3 PAD",
    "PAUSE PAD",      "STICK SPEED",  "IMAGE SET",    "BACK",
};
constexpr const char* kPictureModes[] = {"AUTO", "SCALED", "NATIVE"};
constexpr int kPictureModeCount = 3;
// Volumes run from 0 to 128, so eight steps cross the whole range.
constexpr int kVolumeStep = 16;
constexpr int kLabelX = 64;
constexpr int kValueX = 336;
constexpr float kTextScale = 0.5f;

// Relies on Key1 to KeyPause being consecutive in Row; -1, the value of waiting when nothing
// waits, gives false.
bool isKeyRow(int row) {
    return row >= OptionsScreen::Key1 && row <= OptionsScreen::KeyPause;
}
bool isPadRow(int row) {
    return row >= OptionsScreen::Pad1 && row <= OptionsScreen::PadPause;
}

int pictureIndex(const std::string& mode) {
    for (int i = 0; i < kPictureModeCount; ++i)
        if (mode == kPictureModes[i]) return i;
    // An unknown mode counts as AUTO, the same fallback pictureModeOf takes.
    return 0;
}

// The scale a window has, or would have after full screen: the player's
// choice, the largest that fits for none.
int shownWindowScale() {
    // The stored choice is only capped for use, not changed: a stored 4 where 3 is the largest
    // gives 3, and 0 gives 3 as well.
    const int largest = Tarn_getMaxWindowScale();
    const int scale = playerOptions().windowScale;
    return scale <= 0 ? largest : std::min(scale, largest);
}

void playSample() {
    // The effects volume is heard at once, on the title's own click channel.
    restartSound("kin", SoundChannel::Destruction);
}

void click() {
    restartSound("click", SoundChannel::Destruction);
}

}  // namespace

int pictureModeOf(const std::string& picture) {
    if (picture == "SCALED") return TARN_PICTURE_SCALED;
    if (picture == "NATIVE") return TARN_PICTURE_NATIVE;
    return TARN_PICTURE_AUTO;
}

void applyPlayerOptions(const PlayerOptions& o) {
    GH::SE_VOLUME = o.seVolume;
    GH::BGM_VOLUME = o.bgmVolume;
    GH::PICTURE = o.picture;
    Tarn_setVolumeScale(o.seVolume, o.bgmVolume);
    Tarn_setBindings(o.bindings);
}

void OptionsScreen::open(const bool (&unlocked)[kImageSetLimit]) {
    bool another = false;
    for (int k = 0; k < kImageSetLimit; ++k) {
        // Set 0 is forced open whatever the caller passes; the search loop in step needs one open
        // set to end.
        unlockedSets[k] = k == 0 || unlocked[k];
        if (k > 0 && unlocked[k]) another = true;
    }
    // Packs the rows to show without gaps. With the image set row left out, Back sits at index 14
    // instead of 15, so an index into shown is not a Row value.
    shownCount = 0;
    for (int row = 0; row < RowCount; ++row)
        if (row != ImageSet || another) shown[shownCount++] = row;
    choice = 0;
    waiting = -1;
    waitTimer = 0;
    // Starting from the present position keeps a resting pointer from taking the choice off the
    // first row on the first frame.
    lastPointerX = Tarn_getMouseX();
    lastPointerY = Tarn_getMouseY();
}

int OptionsScreen::hoveredIndex() const {
    const int y = Tarn_getMouseY();
    for (int i = 0; i < shownCount; ++i) {
        // The 2 pixels match the bar in draw: row 0 covers y 82 to 103 and row 1 starts at 104.
        // The x position plays no part.
        const int top = kFirstRowY + kRowHeight * i - 2;
        if (y >= top && y < top + kRowHeight) return i;
    }
    return -1;
}

bool OptionsScreen::move() {
    // While a row waits, this branch takes the whole frame, so no push can also step a row or
    // leave the screen. The new binding is looked for first and wins over a cancel in the same
    // frame.
    if (waiting >= 0) {
        if (takeBinding()) return true;
        // A click, the other device's button, or waiting too long keeps the
        // old binding.
        waitTimer -= 1;
        // The timer starts at kWaitFrames and drops once a call, so the 300th call without a push
        // ends the wait.
        if (Tarn_getMousePushed() != 0 || otherDevicePushed() || waitTimer < 1) waiting = -1;
        return true;
    }
    if (Tarn_isKeyPushed(TARN_KEY_O) || Tarn_isJoyButtonPushed(4) || isButton3Pushed()) {
        leave();
        return false;
    }
    // The pointer chooses the row under it once it moves; the arrows step.
    const int px = Tarn_getMouseX();
    const int py = Tarn_getMouseY();
    const bool pointerMoved = px != lastPointerX || py != lastPointerY;
    lastPointerX = px;
    lastPointerY = py;
    int next = choice;
    // A mouse button acts on the row under the pointer.
    if (pointerMoved || Tarn_getMousePushed() != 0) {
        const int hovered = hoveredIndex();
        if (hovered >= 0) next = hovered;
    }
    // Adding shownCount before the remainder keeps it from going negative: with 15 rows, index 0
    // gives 14 % 15 = 14, the last row. The arrows step from the hovered row if the pointer has
    // just chosen one.
    if (Tarn_isKeyPushed(TARN_KEY_UP)) next = (next + shownCount - 1) % shownCount;
    if (Tarn_isKeyPushed(TARN_KEY_DOWN)) next = (next + 1) % shownCount;
    if (next != choice) {
        choice = next;
        click();
    }

    const bool forward =
        isButton1Pushed() || Tarn_isKeyPushed(TARN_KEY_RETURN) || Tarn_isKeyPushed(TARN_KEY_RIGHT);
    // Forward wins when both come in one frame, so a row steps at most once.
    const bool backward = !forward && (isButton2Pushed() || Tarn_isKeyPushed(TARN_KEY_LEFT));
    if (!forward && !backward) return true;
    // Read after the choice has moved, so a push acts on the row chosen in this same frame.
    const int row = shown[choice];
    if (row == Back) {
        click();
        leave();
        return false;
    }
    step(row, forward ? 1 : -1);
    return true;
}

void OptionsScreen::step(int row, int direction) {
    PlayerOptions& o = playerOptions();
    // These rows ignore the direction; either one starts the wait, which move handles from the
    // next frame on.
    if (isKeyRow(row) || isPadRow(row)) {
        click();
        waiting = row;
        waitTimer = kWaitFrames;
        return;
    }
    switch (row) {
        case EffectsVolume:
            o.seVolume = std::clamp(o.seVolume + direction * kVolumeStep, 0, 128);
            applyPlayerOptions(o);
            // Returns instead of breaking, since the click below would restart the same channel
            // over the sample.
            playSample();
            return;
        case MusicVolume:
            o.bgmVolume = std::clamp(o.bgmVolume + direction * kVolumeStep, 0, 128);
            applyPlayerOptions(o);
            return;
        case WindowScale: {
            // Steps from the scale shown, not the stored one: with no choice stored and 3 the
            // largest, one step back gives 2.
            const int scale =
                std::clamp(shownWindowScale() + direction, 1, Tarn_getMaxWindowScale());
            o.windowScale = scale;
            // In full screen the scale is only stored; the FullScreen row passes it on when the
            // window comes back.
            if (!Tarn_isFullScreen()) Tarn_setVideoMode(scale, false);
            break;
        }
        case FullScreen:
            // Flips the state the window is really in, which the stored option may not match.
            o.fullScreen = !Tarn_isFullScreen();
            Tarn_setVideoMode(o.windowScale, o.fullScreen);
            break;
        case Picture:
            // Adding the count lets a step back wrap: from AUTO, (0 - 1 + 3) % 3 = 2, which is
            // NATIVE.
            o.picture = kPictureModes[(pictureIndex(o.picture) + direction + kPictureModeCount) %
                                      kPictureModeCount];
            applyPlayerOptions(o);
            Tarn_setPictureMode(pictureModeOf(o.picture));
            break;
        case StickSpeed:
            o.bindings.stickSpeed =
                std::clamp(o.bindings.stickSpeed + direction * tarn::kStickSpeedStep,
                           tarn::kStickSpeedMin, tarn::kStickSpeedMax);
            applyPlayerOptions(o);
            break;
        case ImageSet: {
            int set = imageSet;
            // Skips the locked sets, wrapping at both ends. It ends because open marks set 0 as
            // unlocked, so open must have run before.
            do {
                set = (set + direction + kImageSetLimit) % kImageSetLimit;
            } while (!unlockedSets[set]);
            o.imageSet = set;
            // The textures are loaded again only when the search ended on another set.
            if (set != imageSet) {
                imageSet = set;
                loadImages(imageSetFolder(set));
            }
            break;
        }
        default:
            break;
    }
    click();
}

// Looks at every key or button of the device not being bound, bindable or not. An unbindable push
// on the awaited device does not cancel; the row goes on waiting.
bool OptionsScreen::otherDevicePushed() const {
    if (isKeyRow(waiting)) {
        for (int b = 0; b < tarn::kPadButtonLimit; ++b)
            if (Tarn_isJoyButtonPushed(b)) return true;
        return false;
    }
    for (int key = 0; key < TARN_KEY_COUNT; ++key)
        if (Tarn_isKeyPushed(key)) return true;
    return false;
}

bool OptionsScreen::takeBinding() {
    PlayerOptions& o = playerOptions();
    // The distance from the first row of the group is the action's index, 0 to 3: PadPause - Pad1
    // = 3. valueText reads the bindings by the same index.
    const int action = isKeyRow(waiting) ? waiting - Key1 : waiting - Pad1;
    if (isKeyRow(waiting)) {
        int pushed = -1;
        // Stops at the first match, so of several keys pushed in one frame the lowest code is
        // bound.
        for (int key = 0; key < TARN_KEY_COUNT && pushed < 0; ++key)
            if (tarn::keyBindable(key) && Tarn_isKeyPushed(key)) pushed = key;
        // Nothing has changed at this point, so move can still cancel and keep the old binding.
        if (pushed < 0) return false;
        tarn::bindKey(o.bindings, action, pushed);
    } else {
        int pushed = -1;
        for (int b = 0; b < tarn::kPadButtonLimit && pushed < 0; ++b)
            if (tarn::padBindable(b) && Tarn_isJoyButtonPushed(b)) pushed = b;
        if (pushed < 0) return false;
        tarn::bindPad(o.bindings, action, pushed);
    }
    applyPlayerOptions(o);
    waiting = -1;
    click();
    return true;
}

// A failed write is caught here, so move still returns false and the screen closes either way.
void OptionsScreen::leave() {
    waiting = -1;
    try {
        savePlayerOptions(optionsFilePath(), playerOptions());
    } catch (const TarnError& e) {
        // The options stay in force for this run; only keeping them failed.
        std::fprintf(stderr, "The options could not be saved: %s\n", e.what());
    }
}

// The size must be at least 1, as the Back row writes its terminator without looking at it; longer
// values are cut to fit.
void OptionsScreen::valueText(int row, char* text, int size) const {
    const PlayerOptions& o = playerOptions();
    const TarnBindings& b = o.bindings;
    if (row == waiting) {
        std::snprintf(text, static_cast<size_t>(size), "%s",
                      isKeyRow(row) ? "PRESS A KEY" : "PRESS A PAD BUTTON");
        return;
    }
    switch (row) {
        case EffectsVolume:
            std::snprintf(text, static_cast<size_t>(size), "%d", o.seVolume);
            return;
        case MusicVolume:
            std::snprintf(text, static_cast<size_t>(size), "%d", o.bgmVolume);
            return;
        case WindowScale:
            std::snprintf(text, static_cast<size_t>(size), "%dX OF %dX%s", shownWindowScale(),
                          Tarn_getMaxWindowScale(), Tarn_isFullScreen() ? " (WINDOW)" : "");
            return;
        case FullScreen:
            std::snprintf(text, static_cast<size_t>(size), "%s",
                          Tarn_isFullScreen() ? "ON" : "OFF");
            return;
        case Picture:
            std::snprintf(text, static_cast<size_t>(size), "%s", o.picture.c_str());
            return;
        case StickSpeed:
            std::snprintf(text, static_cast<size_t>(size), "%d%%", b.stickSpeed);
            return;
        case ImageSet:
            std::snprintf(text, static_cast<size_t>(size), "%s", imageSetLabel(imageSet));
            return;
        case Back:
            text[0] = '\0';
            return;
        default:
            break;
    }
    if (isKeyRow(row)) {
        std::string name = tarn::keyName(b.keys[row - Key1]);
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::snprintf(text, static_cast<size_t>(size), "%s", name.c_str());
    } else if (isPadRow(row)) {
        std::snprintf(text, static_cast<size_t>(size), "BUTTON %d", b.pads[row - Pad1]);
    }
}

void OptionsScreen::draw(int frame) const {
    Tarn_setBlend(BLEND_ALPHA);
    Tarn_drawText("OPTIONS", 80, 24, 1.0f, 255, 255, 255, 255);
    // The chosen row's bar breathes like the title menu's.
    const int barY = kFirstRowY + kRowHeight * choice - 2;
    Tarn_setBlend(BLEND_ADD);
    // The angle runs from 0 to 178 degrees in 90 frames, so the sine stays at or above zero and
    // the last argument swings between 32 and 160, its peak at frame 45.
    Tarn_drawRect(0, barY, 640, kRowHeight - 2, 0, 0, 128, 255, 128,
                  Tarn_truncInt(Tarn_sinDeg(static_cast<float>((frame * 2) % 180)) * 128) + 32);
    Tarn_setBlend(BLEND_ALPHA);
    char value[48];
    for (int i = 0; i < shownCount; ++i) {
        const int row = shown[i];
        const int y = kFirstRowY + kRowHeight * i;
        // The prompt of the waiting row is hidden for 15 frames of every 30; its label stays.
        const bool blinking = row == waiting && frame % 30 < 15;
        Tarn_drawText(kRowLabels[row], kLabelX, y, kTextScale, 255, 255, 255, 255);
        valueText(row, value, sizeof value);
        if (!blinking) Tarn_drawText(value, kValueX, y, kTextScale, 255, 255, 160, 255);
        if (row == EffectsVolume || row == MusicVolume) {
            // The volume serves directly as the bar's width in pixels: 128 fills the 128 pixel
            // frame and 64 half of it.
            const int v =
                row == EffectsVolume ? playerOptions().seVolume : playerOptions().bgmVolume;
            Tarn_drawRect(kValueX + 64, y + 6, 128, 8, 1, 0, 255, 255, 255, 128);
            Tarn_drawRect(kValueX + 64, y + 6, v, 8, 0, 0, 255, 255, 160, 255);
        }
    }
    const char* hint =
        waiting >= 0 ? "A CLICK KEEPS THE OLD ONE" : "CLICK OR FIRE: MORE   WARP: LESS   O: LEAVE";
    Tarn_drawText(hint, 40, 458, 0.4f, 200, 255, 200, 255);
}
