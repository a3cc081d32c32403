// SPDX-License-Identifier: MIT
// The title scene: the typed title with its jingle, the menu with the
// tutorial, the four difficulties with their records and medals and the
// staff picture, the image-set switch, and the enemy figures that trail the
// pointer once a difficulty is mastered.
#pragma once

#include <string>

#include "game/scenes/optionsscreen.h"
#include "game/world/token.h"

class ConfigParser;

// The stage image set in use: 0 is "resource/image/", k is
// "resource/image<k>/". Kept across visits to the title.
extern int imageSet;

class SceneTitle {
public:
    enum State { PressButton = 0, Menu = 1, Tutorial = 2, Staff = 3, Starting = 4, Options = 5 };
    // Menu rows; 0 to 3 are the difficulties.
    static constexpr int kTutorialRow = -1;
    static constexpr int kStaffRow = 4;

    SceneTitle();
    virtual ~SceneTitle();
    SceneTitle(const SceneTitle&) = delete;
    SceneTitle& operator=(const SceneTitle&) = delete;

    virtual std::string timeText(int frames);
    virtual void start();
    virtual void move();
    virtual void click();
    virtual void draw();
    virtual void drawImageSetInfo();
    virtual void drawMedal(int row, int frame);
    virtual void drawRow(int row);

    // Animation frames; in Starting the countdown to the stage.
    int frame = 0;
    int state = PressButton;
    int choice = 0;
    // Frames since start() in the first four states; types the title.
    int counter = 0;
    int titleOffset = 0;
    int medalZoom = 0;
    ConfigParser* saveData = nullptr;
    // Medal frame per entry, -1 for none; entry d + 1 is difficulty d's,
    // entry 0 is fixed.
    int medals[5] = {0, 0, 0, 0, 0};
    bool canChangeImages = false;
    Token followers[4];
    int hoverTimer = 0;
    // Why the last replay asked for was refused, shown for a few seconds.
    std::string replayNotice;
    int replayNoticeTimer = 0;
    // The options screen (o or pad button 4 on the press-button screen and
    // the menu) and the help overlay (F1 or pad button 5, anywhere but while
    // a stage starts); the help holds the scene still while it is shown.
    OptionsScreen options;
    bool helpShown = false;

private:
    void moveFollowers();
    void playJingle();
    void moveMenu();
    void watchReplay();
    void switchImageSet();
    void openOptions();
    void applySavedImageSet();
    void drawTypedTitle();
    void drawMenu();
};

// The folder of an image set, "resource/image/" or "resource/image<k>/".
std::string imageSetFolder(int set);
// The name of an image set on the title and the options screen.
const char* imageSetLabel(int set);
