// SPDX-License-Identifier: MIT
#include "game/scenes/scenetitle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/effects/sound.h"
#include "game/objects/player.h"
#include "game/replay/replay.h"
#include "game/scenes/helpoverlay.h"
#include "game/scenes/imageset.h"
#include "game/scenes/savedata.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/world/stagestate.h"
#include "platform/tarn2.h"
#include "platform/tarn_error.h"
#include "settings/configparser.h"
#include "settings/playeroptions.h"
#include "settings/sysinfo.h"

// Runs the title screen as a state machine: start() loads the records and resets the screen,
// move() advances one frame, and draw() paints from the same fields. PressButton leads to Menu,
// and Menu to the tutorial, the staff roll, the options or the Starting countdown that enters the
// game. A value of 0 in medals is the shared unlock mark: entry k opens image set k and shows
// figure k - 1. Both move() and draw() use the player's aim in sceneMain, so that scene must exist
// before either is called.
int imageSet = 0;

namespace {

constexpr char kTitle[] = "RUNELLE DRIVE 2";
constexpr int kTitleLength = sizeof kTitle - 1;
constexpr int kImageSetCount = 5;

// The name of each image set, in set order: at most seven letters, so that
// the whole word ends before the blinking icon at x 592, and each unlike the
// others in shape, not only in a last digit.
constexpr const char* kImageSetLabels[kImageSetCount] = {
    "HOUSE", "EMBER", "REEF", "CRYSTAL", "CIRCUIT",
};

}  // namespace

const char* imageSetLabel(int set) {
    return set >= 0 && set < kImageSetCount ? kImageSetLabels[set] : "";
}

// Set 0 has no number in its folder name, while set 2 gives "resource/image2/". The number is not
// range-checked here, so callers pass a valid set.
std::string imageSetFolder(int set) {
    if (set == 0) return "resource/image/";
    return "resource/image" + std::to_string(set) + "/";
}

SceneTitle::SceneTitle() {
    imageSet = 0;
    saveData = new ConfigParser();
}

SceneTitle::~SceneTitle() {
    delete saveData;
}

// Turns a count of frames, 60 to the second, into minutes, seconds and milliseconds. 3725 frames
// are 62 whole seconds and 5 frames, which gives "01:02:083".
std::string SceneTitle::timeText(int frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%03d", frames / 60 / 60, (frames / 60) % 60,
                  (frames % 60) * 1000 / 60);
    return text;
}

void SceneTitle::start() {
    // The records have to be loaded before the medal loop below reads the grades from them.
    loadOrCreateRecords(*saveData, GH::SAVE_DATA);
    Tarn_setBgmVolume(128);
    Tarn_waitFrame(100);
    Tarn_playBgm("resource/sound/99.ogg", -1, 0);

    frame = 0;
    state = PressButton;
    choice = EASY;
    counter = 0;
    // draw() places the title picture at GH::WIDTH - 400 + titleOffset, so 400 starts it at x
    // GH::WIDTH and 0 is its resting place.
    titleOffset = 400;
    medalZoom = 20;
    hoverTimer = 0;

    // Entry 0 stands for no difficulty and never unlocks anything.
    medals[0] = medalFrameOfGrade(3);
    // The index is shifted by one so that medals[k] lines up with image set k: the EASY grade
    // decides set 1 and the HELL grade set 4.
    for (int d = EASY; d <= HELL; ++d) {
        medals[d + 1] = medalFrameOfGrade(saveData->getInt(saveGradeKey(d)));
    }
    canChangeImages = false;
    for (int k = 1; k < kImageSetCount; ++k) {
        if (medals[k] == 0) canChangeImages = true;
    }
    helpShown = false;
    // Has to follow the medal loop, because it consults medals to see whether the saved set is
    // unlocked.
    applySavedImageSet();

    for (Token& f : followers) {
        const int x = Tarn_random(0, 640);  // x first, then y, each on its own
        const int y = Tarn_random(0, 480);
        f.init(static_cast<float>(x), static_cast<float>(y), 0, 0, 0, 0, 0, 0, 0, 0);
    }
}

void SceneTitle::applySavedImageSet() {
    // The set the player chose last, once it is unlocked.
    const int wanted = playerOptions().imageSet;
    // A saved number outside the table is ignored, and a set that is already current is not loaded
    // again.
    if (wanted == imageSet || wanted < 0 || wanted >= kImageSetCount) return;
    // Set 0 needs no medal. Any other set whose medal entry is not 0 leaves the current images in
    // place.
    if (wanted != 0 && medals[wanted] != 0) return;
    imageSet = wanted;
    loadImages(imageSetFolder(imageSet));
}

void SceneTitle::openOptions() {
    bool unlocked[kImageSetCount] = {};
    for (int k = 1; k < kImageSetCount; ++k) unlocked[k] = medals[k] == 0;
    click();
    options.open(unlocked);
    state = Options;
}

void SceneTitle::click() {
    restartSound("click", SoundChannel::Destruction);
}

void SceneTitle::moveFollowers() {
    // A chain: the first one chases a point circling the pointer, each next
    // one chases the one before.
    float tx = Tarn_getMouseX() + Tarn_cosDeg(5.0f * frame) * 64;
    // The sine is subtracted because y grows downwards. At 5 degrees a frame the target takes 72
    // frames to go once round the pointer, 64 pixels away from it.
    float ty = Tarn_getMouseY() - Tarn_sinDeg(5.0f * frame) * 64;
    for (Token& f : followers) {
        const float a = Tarn_atan2Deg(-(ty - f.y), tx - f.x);
        // Each frame adds a push of length 1 towards the target and then keeps nine tenths of the
        // velocity. Starting from rest, its length therefore stays below 9, and a figure
        // overshoots and swings round instead of stopping dead.
        f.vx += Tarn_cosDeg(a);
        f.vy += -Tarn_sinDeg(a);
        f.vx *= 0.9f;
        f.vy *= 0.9f;
        f.angle += 2;
        f.move();
        // Taken after the move, so the next figure chases this one's new position.
        tx = f.x;
        ty = f.y;
    }
}

void SceneTitle::playJingle() {
    // One tick per letter as it is typed in; the spaces stay silent and the
    // last letter rings.
    const int k = counter / 10;
    // Letter k sounds in the single frame where counter is 10 * k + 1: the first at 1, the last of
    // the fifteen at 141. Beyond that k is past the end of the title, and this test also guards
    // the index below.
    if (counter % 10 != 1 || k >= kTitleLength) return;
    if (kTitle[k] == ' ') return;
    Tarn_playWAV(k == kTitleLength - 1 ? "kin" : "title", 0, SoundChannel::Any);
}

void SceneTitle::move() {
    // An armed run starts at once, like a click on its row.
    if (const int d = replay::takeArmedStart(); d >= 0) {
        difficulty = d;
        goToGame();
        // Each early return in this method updates the aim first, as the normal end does, so the
        // pointer keeps following the mouse.
        sceneMain->player->aim.update();
        return;
    }
    if (hoverTimer > 0) hoverTimer -= 1;
    if (replayNoticeTimer > 0) replayNoticeTimer -= 1;
    moveFollowers();

    // Not while the options wait for a new key or button.
    const bool binding = state == Options && options.waiting >= 0;
    if (state != Starting && !binding &&
        (Tarn_isKeyPushed(TARN_KEY_F1) || Tarn_isJoyButtonPushed(5))) {
        helpShown = !helpShown;
        click();
    }
    // While help is up, counter, frame and state stand still. Only the two timers and the
    // followers above go on.
    if (helpShown) {
        sceneMain->player->aim.update();
        return;
    }
    if ((state == PressButton || state == Menu) &&
        (Tarn_isKeyPushed(TARN_KEY_O) || Tarn_isJoyButtonPushed(4))) {
        openOptions();
        sceneMain->player->aim.update();
        return;
    }
    // The other screens also advance counter, so letters reached there pass without a tick.
    if (state == PressButton || state == Menu) playJingle();

    switch (state) {
        case PressButton:
            // Loses a tenth each frame, 400, 360, 324 and so on, so the picture comes in fast and
            // settles gently.
            titleOffset = titleOffset * 90 / 100;
            counter += 1;
            frame += 1;
            if (isButton1Pushed()) {
                click();
                state = Menu;
            }
            break;
        case Menu:
            moveMenu();
            break;
        case Tutorial: {
            // A hidden spot on the tutorial picture answers the pointer.
            const int mx = Tarn_getMouseX();
            const int my = Tarn_getMouseY();
            // The hoverTimer test lets a running effect finish its 60 frames before a pointer
            // still on the spot can start it again.
            if (mx >= 80 && mx <= 90 && my >= 187 && my <= 197 && hoverTimer < 1) hoverTimer = 60;
            counter += 1;
            frame += 1;
            if (isButton1Pushed()) {
                click();
                state = Menu;
            }
            break;
        }
        case Staff:
            counter += 1;
            frame += 1;
            if (isButton1Pushed()) {
                click();
                state = Menu;
            }
            break;
        case Options:
            counter += 1;
            frame += 1;
            // Closing the options leads to the menu even when they were opened from the
            // PressButton screen.
            if (!options.move()) state = Menu;
            break;
        case Starting:
            // The title picture slides back out while the chosen row blinks.
            titleOffset += frame / 4;
            // In this state frame counts down from the 90 set by moveMenu(). The slide above is
            // therefore quickest at first, 22 pixels in the first frame, and comes to rest in the
            // last ones. A button press ends the countdown at once.
            frame -= 1;
            if (isButton1Pushed()) frame = 0;
            if (frame < 1) goToGame();
            break;
        default:
            break;
    }

    // The gameplay scene's aim is the pointer here too.
    sceneMain->player->aim.update();
}

void SceneTitle::moveMenu() {
    if (medalZoom > 0) medalZoom -= 1;
    titleOffset = titleOffset * 90 / 100;
    counter += 1;
    frame += 1;

    // The click is handled before the pointer is read below, so it acts on the row that was
    // highlighted in the last drawn frame.
    if (isButton1Pushed()) {
        click();
        if (choice == kTutorialRow) {
            state = Tutorial;
        } else if (choice == kStaffRow) {
            state = Staff;
        } else {
            difficulty = choice;
            state = Starting;
            frame = 90;
        }
    }

    if (isButton2Pushed() && canChangeImages) switchImageSet();

    const bool watchAsked = Tarn_isKeyPushed(TARN_KEY_R) || Tarn_isJoyButtonPushed(3);
    if (watchAsked && choice >= EASY && choice <= HELL) {
        watchReplay();
        // Once the current scene is no longer 0, the hover test below must not change the choice
        // or click again.
        if (currentScene != 0) return;
    }

    const int y = Tarn_getMouseY();
    // Each row is a band 40 pixels high starting at 240 + 40 * row, the same y that drawRow()
    // uses; y 300 falls in row 1, NORMAL. Outside the bands the last choice stays. The staff band
    // answers only once HELL_CLEAR is set.
    int hovered = choice;
    if (y >= 200 && y < 240) {
        hovered = kTutorialRow;
    } else if (y >= 240 && y < 280) {
        hovered = EASY;
    } else if (y >= 280 && y < 320) {
        hovered = NORMAL;
    } else if (y >= 320 && y < 360) {
        hovered = HARD;
    } else if (y >= 360 && y < 400) {
        hovered = HELL;
    } else if (y >= 400 && y < 440 && saveData->getBool("HELL_CLEAR")) {
        hovered = kStaffRow;
    }
    if (hovered != choice) {
        choice = hovered;
        click();
    }
}

void SceneTitle::watchReplay() {
    // An empty result means the replay was accepted. Otherwise the text is the reason, shown in
    // the menu for 180 frames while the scene stays here.
    const std::string refusal = replay::watch(choice, stageFolder(choice));
    if (!refusal.empty()) {
        replayNotice = refusal;
        replayNoticeTimer = 180;
        Tarn_playWAV("kin", 0, SoundChannel::Any);
        return;
    }
    click();
    difficulty = choice;
    goToGame();
}

void SceneTitle::switchImageSet() {
    // The next unlocked set; past the last one the house set comes back.
    do {
        // Locked sets are skipped: from set 1, with 2 locked and 3 unlocked, this stops at 3. Set
        // 0 leaves through the break because entry 0 of medals is no unlock mark, so the loop ends
        // even when nothing else is unlocked.
        imageSet += 1;
        if (imageSet >= kImageSetCount) {
            imageSet = 0;
            break;
        }
    } while (medals[imageSet] != 0);
    Tarn_playWAV("kin", 0, SoundChannel::Any);
    loadImages(imageSetFolder(imageSet));
    // Kept as the player's choice with the other options.
    playerOptions().imageSet = imageSet;
    // A failed save costs only the stored choice: the new images are already loaded and stay in
    // use.
    try {
        savePlayerOptions(optionsFilePath(), playerOptions());
    } catch (const TarnError& e) {
        std::fprintf(stderr, "The options could not be saved: %s\n", e.what());
    }
}

void SceneTitle::drawTypedTitle() {
    Tarn_setBlend(BLEND_ALPHA);
    // counter keeps growing after the title is complete. The limit keeps k inside both the title
    // and the typed buffer, whose extra place holds the terminator.
    const int k = std::min(counter / 10, kTitleLength);
    // The shadow appears only with the complete title and is drawn first, so that it lies under
    // the letters.
    if (k == kTitleLength) Tarn_drawText(kTitle, 84, 44, 1.0f, 255, 255, 128, 128);
    char typed[kTitleLength + 1];
    std::copy(kTitle, kTitle + k, typed);
    typed[k] = '\0';
    Tarn_drawText(typed, 80, 40, 1.0f, 255, 255, 255, 255);
    if (k < kTitleLength) {
        // The newest letter zooms in from double size and fades in.
        const char letter[2] = {kTitle[k], '\0'};
        // At counter 23 two letters stand complete and the third, at x 144, is drawn at 1.7 times
        // its size with alpha 76.
        const int step = counter % 10;
        Tarn_drawText(letter, 80 + 32 * k, 40, 1.0f + 0.1f * (10 - step), 255, 255, 255,
                      step * 255 / 10);
    }
}

void SceneTitle::drawMenu() {
    Tarn_setBlend(BLEND_ADD);
    // The bar's alpha follows half a sine wave: 0 at frame 0, 128 at frame 45, and 0 again at
    // frame 90, where it repeats.
    Tarn_drawRect(0, 250 + 40 * choice, 640, 20, 0, 0, 128, 255, 128,
                  Tarn_truncInt(Tarn_sinDeg(static_cast<float>((frame * 2) % 180)) * 128));
    Tarn_setBlend(BLEND_ALPHA);
    Tarn_drawTextureCenter("player", 88, static_cast<float>(256 + 40 * choice),
                           128 * ((frame % 60) / 30), 0, 128, 128, 0.4f, 0.4f, 0, 255, 255, 255,
                           255);
    const int lastRow = saveData->getBool("HELL_CLEAR") ? kStaffRow : HELL;
    for (int row = kTutorialRow; row <= lastRow; ++row) {
        drawRow(row);
        // The row test comes first because the tutorial row is -1 and would index before the
        // array. The HELL medal, entry 4, is drawn in the pass for the staff row, so it appears
        // only when that row does.
        if (row >= 0 && medals[row] >= 0) drawMedal(row, medals[row]);
    }
    drawImageSetInfo();
    Tarn_drawText("R: REPLAY  O: OPTIONS  F1: HELP", 120, 436, 0.4f, 200, 255, 200, 255);
}

void SceneTitle::draw() {
    Tarn_setBlend(BLEND_ALPHA);
    // The stage background breathes and sways behind the title.
    const float sway = Tarn_sinDeg(static_cast<float>(frame));
    // The absolute value keeps the scale between 1 and 1.03, so the picture never gets smaller
    // than its normal size. The signed sway serves as its angle.
    const float s = 1 + std::fabs(sway * 0.03f);
    Tarn_drawTextureCenter("back", 320, 240, 0, 0, 640, 480, s, s, sway, 255, 255, 255, 192);
    if (state != Options) {
        Tarn_drawTexture("title", static_cast<float>(GH::WIDTH - 400 + titleOffset), 0, 0, 0, 0, 0,
                         1.0f, 1.0f, 0, 255, 255, 255, 255);
        drawTypedTitle();
    }

    switch (state) {
        case PressButton:
            if (frame % 128 < 100) {
                Tarn_drawText("PRESS LEFT MOUSE BUTTON", 140, 360, 0.5f, frame % 255,
                              (frame / 2) % 255, (frame / 3) % 255, 255);
            }
            break;
        case Menu:
            drawMenu();
            break;
        case Tutorial:
            Tarn_setBlend(BLEND_ALPHA);
            Tarn_drawTexture("tutorial", 0, 0, 0, 0, 0, 0, 1.0f, 1.0f, 0, 255, 255, 255, 255);
            break;
        case Staff:
            openScreenImage("staff");
            Tarn_setBlend(BLEND_ALPHA);
            Tarn_drawTexture("staff", 0, 0, 0, 0, 0, 0, 1.0f, 1.0f, 0, 255, 255, 255, 255);
            break;
        case Starting:
            // frame runs down from 90, so the row blinks in four-frame steps during the first half
            // and stays steady below 45.
            if (frame < 45 || frame % 8 < 4) drawRow(choice);
            break;
        case Options:
            options.draw(frame);
            break;
        default:
            break;
    }

    // One figure per mastered difficulty, a cell of the enemy sheet each.
    for (int i = 0; i < 4; ++i) {
        // Figures without their medal are only left undrawn; moveFollowers() still moves them, so
        // the chain has no gap.
        if (medals[i + 1] != 0) continue;
        const Token& f = followers[i];
        Tarn_drawTextureCenter("enemy", f.x, f.y, 128 * (i % 2), 128 * (i / 2), 128, 128, 0.2f,
                               0.2f, f.angle, 255, 255, 255, 255);
    }

    sceneMain->player->aim.draw(false);

    if (replayNoticeTimer > 0 && state == Menu) {
        Tarn_setBlend(BLEND_ALPHA);
        Tarn_drawText(replayNotice.c_str(), 120, 170, 0.5f, 255, 160, 160, 255);
    }

    if (helpShown) drawHelpOverlay();

    if (hoverTimer > 0) {
        // The radius shrinks from 50 at timer 60 to 0 at timer 30, then grows again to about 48.
        // The eight copies stand 45 degrees apart and turn by 4 degrees a frame.
        const float d = std::fabs(1 - (hoverTimer + 30) / 60.0f) * 100;
        for (int j = 0; j < 8; ++j) {
            const float a = static_cast<float>(45 * j + 4 * hoverTimer);
            Tarn_drawText("10", Tarn_truncInt(77 + Tarn_cosDeg(a) * d),
                          Tarn_truncInt(184 - Tarn_sinDeg(a) * d), 0.5f, 255, 255, 255,
                          hoverTimer * 64 / 60 + 175);
        }
    }
}

namespace {

// The menu rows from the tutorial (-1) to the staff roll (4), 40 pixels
// apart; a difficulty's row shows its best time and score from the save.
struct MenuRow {
    const char* label;
    const char* timeKey;  // nullptr: the label alone
    // Read only when timeKey is set, since drawRow() returns before it for a row with a label
    // alone.
    const char* scoreKey;
};
// The order is the row order: entry 0 is row -1, and drawRow() finds a row by subtracting
// kTutorialRow. The assertion there checks the number of entries, not their order.
constexpr MenuRow kMenuRows[] = {
    {"TUTORIAL", nullptr, nullptr},       {"EASY", "EASY", "EASY_SCORE"},
    {"NORMAL", "NORMAL", "NORMAL_SCORE"}, {"HARD", "HARD", "HARD_SCORE"},
    {"HELL", "HELL", "HELL_SCORE"},       {"STAFF", nullptr, nullptr},
};

}  // namespace

void SceneTitle::drawRow(int row) {
    static_assert(std::size(kMenuRows) == kStaffRow - kTutorialRow + 1);
    if (row < kTutorialRow || row > kStaffRow) return;
    const MenuRow& r = kMenuRows[row - kTutorialRow];
    const int y = 240 + 40 * row;
    if (r.timeKey == nullptr) {
        Tarn_drawText(r.label, 120, y, 0.5f, 255, 255, 255, 255);
        return;
    }
    // The name is padded to six characters and the score to nine digits, so the columns line up
    // from row to row.
    Tarn_drawTextf(120, y, 0.5f, 255, 255, 255, 255, "%-6s %s %09d", r.label,
                   timeText(saveData->getInt(r.timeKey)).c_str(), saveData->getInt(r.scoreKey));
}

void SceneTitle::drawMedal(int row, int frame) {
    // Row r shows the medal of difficulty r - 1, beside that difficulty's
    // text; entry 0 is never drawn.
    if (row < 1 || row > 4) return;
    const float y = static_cast<float>(253 + 40 * (row - 1));
    // medalZoom falls from 20 to 0 over the first 20 menu frames, which shrinks the medals from
    // double size to normal.
    const float z = 1 + medalZoom / 20.0f;
    Tarn_drawTextureCenter("tutorial", 111, y, 640 + 20 * frame, 0, 20, 20, z, z, 0, 255, 255, 255,
                           255);
}

void SceneTitle::drawImageSetInfo() {
    if (!canChangeImages) return;
    Tarn_setBlend(BLEND_ADD);
    Tarn_drawRect(0, 456, 640, 24, 0, 0, 0, 128, 0, 255);
    Tarn_setBlend(BLEND_ALPHA);
    Tarn_drawTexture("tutorial", 592, 432, 640 + 32 * ((frame % 60) / 30), 22, 32, 32, 1.5f, 1.5f,
                     0, 255, 255, 255, 255);
    // Indexing without a check relies on applySavedImageSet() and switchImageSet() keeping
    // imageSet inside the table.
    Tarn_drawText(kImageSetLabels[imageSet], 500, 460, 0.4f, 255, 255, 255, 255);
}
