// SPDX-License-Identifier: MIT
// The options screen of the title: the volumes, the window, the picture
// mode, the keys and pad buttons of the game buttons and the pause, the
// stick's speed and the image set. Every change applies at once; leaving
// the screen writes the player's options file.
#pragma once

#include <string>

#include "settings/playeroptions.h"

// Puts the options in force: the volumes and the bindings (the window, the
// picture mode and the image set are applied where they change).
void applyPlayerOptions(const PlayerOptions& options);
// TARN_PICTURE_* of a PICTURE value.
int pictureModeOf(const std::string& picture);

class OptionsScreen {
public:
    enum Row {
        EffectsVolume,
        MusicVolume,
        WindowScale,
        FullScreen,
        Picture,
        Key1,
        Key2,
        Key3,
        KeyPause,
        Pad1,
        Pad2,
        Pad3,
        PadPause,
        StickSpeed,
        ImageSet,
        Back,
        RowCount
    };
    static constexpr int kFirstRowY = 84;
    static constexpr int kRowHeight = 22;
    // Frames a key or pad row waits for the new key or button.
    static constexpr int kWaitFrames = 300;

    // Opens on the first row; unlocked[k] tells whether image set k may be
    // chosen (set 0 always may), and the image set row shows only when
    // another one may.
    void open(const bool (&unlocked)[kImageSetLimit]);
    // One frame of input; false once the player left the screen (the
    // options file was written then).
    bool move();
    void draw(int frame) const;

    // The rows shown, top to bottom, and the row the choice is on.
    int rowCount() const { return shownCount; }
    int rowAt(int index) const { return shown[index]; }
    int choice = 0;
    // The row waiting for its new key or pad button, -1 for none.
    int waiting = -1;
    int waitTimer = 0;
    // The value a row shows ("128", "2X", "Z", "BUTTON 7", ...).
    void valueText(int row, char* text, int size) const;

private:
    void step(int row, int direction);
    bool takeBinding();
    bool otherDevicePushed() const;
    void leave();
    int hoveredIndex() const;

    int shown[RowCount] = {};
    int shownCount = 0;
    bool unlockedSets[kImageSetLimit] = {};
    int lastPointerX = -1;
    int lastPointerY = -1;
};
