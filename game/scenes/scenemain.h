// SPDX-License-Identifier: MIT
// The gameplay scene: one stage of one difficulty, from the player's entry
// to the result screen. move() runs a small state machine (intro, play, hit
// stops, boss death, time over, clear, result, pause); the play state runs
// the stage step of scenemain_step.cpp; scenemain_draw.cpp draws it all.
#pragma once

#include <string>

class Back;
class ConfigParser;
class LevelManager;
class Message;
class Player;

// The stage background, created by the gameplay scene and switched by the
// stage script's BACK.
extern Back* back;

class SceneMain {
public:
    enum State {
        Intro = 0,
        Play = 1,
        AttackStop = 2,
        DamageStop = 3,
        TimeOver = 4,
        TimeOverShown = 5,
        BossDeath = 6,
        ClearSlow = 7,
        ClearShown = 8,
        ResultFade = 9,
        Result = 10,
        Pause = 11,
    };

    // Builds the objects every stage reuses: the save-data parser, the level
    // manager, the player with its aim, the message, the background and the
    // six pools.
    SceneMain();
    // Scenes live for the whole run; only tests that build the game again
    // and again destroy one.
    virtual ~SceneMain();
    SceneMain(const SceneMain&) = delete;
    SceneMain& operator=(const SceneMain&) = delete;

    virtual void calcResult();
    virtual void start();
    virtual bool isClear();
    virtual void move();
    virtual void addLimit(int seconds);
    virtual void damagePenalty();
    virtual void drainPenalty();
    virtual void setLimit(int oldLimit, int newLimit);
    virtual bool isLimitLow();
    virtual void setRatio(int value);
    virtual void raiseRatio(int value);
    virtual bool isTimeOver();
    // The stage step of the play state (scenemain_step.cpp).
    virtual void update();
    // The player left: another window took the input focus, the window was
    // iconified or its page hidden. Play pauses on CANCEL (at once, or at
    // the next frame of play), and the pause waits for the player to come
    // back: nothing is chosen while the focus is away, nor by the click or
    // key that brings it back, and the pointer chooses a row again only once
    // it has moved. Called every frame the platform reports the focus lost,
    // or once by whoever else learns of it.
    void focusLost();

    // Drawing (scenemain_draw.cpp).
    virtual void draw();
    virtual int toColor(float value);
    virtual std::string gradeLetter(int score);
    virtual int countTopGrades(const std::string* letters, int count);
    virtual std::string playTimeText();
    virtual void drawResult(float fade);
    virtual void drawBack();
    virtual void drawPause();
    virtual void drawShotGuide();
    virtual void drawStatus();
    virtual void drawHud();
    virtual void drawRecord();

    LevelManager* levelManager = nullptr;
    Player* player = nullptr;
    Message* message = nullptr;
    ConfigParser* saveData = nullptr;
    int state = Intro;
    int timer = 0;
    int pauseChoice = 0;
    int prevLimitSeconds = 0;
    int playTime = 0;
    int bestTime = 0;
    int recordBlink = 0;
    int introOffset = 0;
    int frameCount = 0;
    int moveScore = 0;
    int shotScore = 0;
    int chainScore = 0;
    int missileScore = 0;
    int limitScore = 0;
    int timeScore = 0;
    int damageScore = 0;
    int totalScore = 0;
    int bestScore = 0;
    int grade = 0;
    int bestGrade = 0;
    // A focus loss paused the game and the player has not chosen since.
    bool focusPause = false;
    // A focus loss came outside play: the next frame of play pauses.
    bool focusPending = false;
    // Frames since the focus was last seen lost, and where the pointer was
    // at the last of the frames that still belong to the coming back.
    int focusBackFrames = 0;
    int focusX = 0;
    int focusY = 0;

    // The six collision passes of update(), in the order they run. The first
    // returns true when a bullet hit on the player ended the step.
    bool passBullets();
    void passItems();
    void passReflections();
    void passShots();
    void passChains();
    void passPlayer();
    // One sound per kind of event and step, from the flags the passes set.
    void playPassSounds();

    // Flags of the grouped sounds, cleared at every stage step.
    bool itemTaken = false;
    bool enemyDestroyed = false;
    bool enemyAbsorbed = false;
    bool reflectionHit = false;

private:
    // Parts of move() and update(), in the order they run.
    void moveIntro();
    void movePlay();
    void moveClearSlow();
    void moveClearShown();
    void movePause();
    bool backFromFocusLoss();
    void startClear();
    void saveResult();
    void setBgmVolumeAndWait(int volume);
};
