// SPDX-License-Identifier: MIT
#include "game/scenes/scenemain.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "game/effects/message.h"
#include "game/effects/particle.h"
#include "game/effects/sound.h"
#include "game/enemies/enemy.h"
#include "game/objects/back.h"
#include "game/objects/bullet.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/reflection.h"
#include "game/objects/shot.h"
#include "game/replay/replay.h"
#include "game/scenes/savedata.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenepools.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/tarn2.h"
#include "script/levelmanager.h"
#include "settings/configparser.h"
#include "settings/sysinfo.h"

namespace {

// The stage clock stops here: 59:59:983, the longest time a record can hold.
constexpr int kPlayTimeMax = 215999;
// A stage starts with three minutes until its script says otherwise.
constexpr int kDefaultLimit = 180 * 60;
constexpr int kFullVolume = 128;
constexpr int kLowVolume = 32;
constexpr int kGradeBound = 8000;
// After the focus comes back, the frames in which a push is still part of
// coming back: the window manager hands the focus over on the press of the
// click that brings the window back, and that press reaches the game with
// the focus or a frame or two after it. A fifth of a second is less than a
// player takes to see the menu again and choose.
constexpr int kFocusReturnFrames = 12;

// Partial score for doing something rarely: 11000 for never, 1000 less for
// every started ten, nothing above a hundred.
int fewTimesScore(int count) {
    if (count > 100) return 0;
    return ((100 - count) / 10 + 1) * 1000;
}

int saturatedInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

Back* back = nullptr;

SceneMain::SceneMain() {
    saveData = new ConfigParser();
    levelManager = new LevelManager();
    player = new Player();
    message = new Message();
    back = new Back();
    levelManager->attachBack(back);
    createPools();
    // Enemies and bullets aim at the player on their own.
    setEnemyPlayer(player);
    Bullet::player = player;
    Shot::size = GH::SHOT_SIZE;
}

SceneMain::~SceneMain() {
    levelManager->attachBack(nullptr);
    delete levelManager;
    delete player;
    delete message;
    delete saveData;
    delete back;
    back = nullptr;
}

void SceneMain::start() {
    // First of all: a replay starts from the random stream as it stands.
    replay::beginStage(difficulty, stageFolder(difficulty));
    // Mended here too: another copy of the game or an editor may have
    // damaged the file since the title read it.
    loadOrCreateRecords(*saveData, GH::SAVE_DATA);
    Tarn_setBgmVolume(kFullVolume);

    levelManager->load(stageFolder(difficulty));
    bestTime = saveData->getInt(saveTimeKey(difficulty));
    bestScore = saveData->getInt(saveScoreKey(difficulty));
    bestGrade = saveData->getInt(saveGradeKey(difficulty));

    shotManager->clear();
    reflectionManager->clear();
    itemManager->clear();
    enemyManager->clear();
    bulletManager->clear();
    particleManager->clear();

    // Off screen at the lower left; the intro spins the player in from there.
    player->init(0, 600);
    message->reset();
    message->chatter();
    back->reset();

    state = Intro;
    timer = 0;
    pauseChoice = 0;
    focusPause = false;
    focusPending = false;

    limit = limitMax = kDefaultLimit;
    showLimit();
    stageEnd = false;
    frameInterval = 16;
    bananaTimes.clear();
    ratio = 1;

    playTime = 0;
    recordBlink = 0;
    frameCount = 0;
    moveCount = 0;
    shotCount = 0;
    chainMax = 0;
    missileCount = 0;
    damageCount = 0;
    introOffset = 120;

    Tarn_playWAV("pi", 0, SoundChannel::Any);
}

bool SceneMain::isClear() {
    return stageEnd && enemyManager->count() <= 0;
}

void SceneMain::move() {
    if (replay::leaveRequested()) {
        goToTitle();
        return;
    }
    frameCount += 1;
    if (state != Pause) particleManager->updateAll();
    if (state == Play || state == AttackStop || state == DamageStop) {
        if (playTime < kPlayTimeMax) playTime += 1;
    }
    message->update();
    back->update();

    switch (state) {
        case Intro:
            moveIntro();
            break;
        case Play:
            movePlay();
            break;
        case AttackStop:
        case DamageStop:
            // Hit stop: the world stands still, but the aim follows the mouse
            // and the player may still fire or warp.
            player->control();
            timer -= 1;
            if (timer < 1) state = Play;
            break;
        case TimeOver:
            timer -= 1;
            if (timer < 1) {
                Tarn_playWAV("destroy1", 0, SoundChannel::Any);
                player->explode();
                state = TimeOverShown;
            }
            break;
        case TimeOverShown:
            if (isButton1Pushed()) goToTitle();
            break;
        case BossDeath:
            updateBosses();
            timer -= 1;
            if (timer < 1) state = Play;
            break;
        case ClearSlow:
            moveClearSlow();
            break;
        case ClearShown:
            moveClearShown();
            break;
        case ResultFade:
            timer -= 1;
            if (timer < 1) {
                timer = 10;
                state = Result;
            }
            break;
        case Result:
            // A few frames of deafness, so the click that ended the fade
            // does not leave the result at once.
            if (timer > 0) {
                timer -= 1;
            } else if (isButton1Pushed()) {
                goToTitle();
            }
            break;
        case Pause:
            movePause();
            break;
        default:
            break;
    }
}

void SceneMain::moveIntro() {
    player->angle += introOffset;
    player->x = GH::WIDTH / 2 - introOffset;
    player->y = GH::HEIGHT / 2 + (GH::HEIGHT / 2 * introOffset) / 120;
    if (introOffset > 0) introOffset = introOffset * 90 / 100;
    if (introOffset == 0) state = Play;
}

void SceneMain::movePlay() {
    // The clear comes first, so a stage cleared with one frame left does not
    // time out.
    if (isClear()) {
        startClear();
        return;
    }
    // One frame off the clock; a script's LIMIT may have left it at the
    // bottom of the int range, where one less does not exist.
    setLimit(limit, limit > INT_MIN ? limit - 1 : limit);
    if (isTimeOver()) {
        Tarn_stopBgm(1000);
        player->damage(0, 0);
        state = TimeOver;
        timer = 60;
        return;
    }
    if (isButton3Pushed()) {
        pauseChoice = 2;
        state = Pause;
        return;
    }
    // Another window took the focus, or the window was iconified: the clock
    // must not run on unseen, so it pauses as the pause button would.
    if (Tarn_isFocusLost() || focusPending) {
        focusLost();
        return;
    }
    update();
}

void SceneMain::focusLost() {
    focusBackFrames = 0;
    if (state == Play || state == Pause) {
        pauseChoice = 2;
        state = Pause;
        focusPause = true;
        focusPending = false;
    } else {
        focusPending = true;
    }
}

void SceneMain::addLimit(int seconds) {
    // Penalties and bananas come from the script and game.ini: in 64 bits, so
    // that a huge one empties or fills the clock instead of wrapping.
    const int64_t target = int64_t{limit} + int64_t{seconds} * 60;
    setLimit(limit, static_cast<int>(std::clamp<int64_t>(target, INT_MIN, INT_MAX)));
}

void SceneMain::damagePenalty() {
    if (dmg1Val <= 0) return;
    char text[24];
    std::snprintf(text, sizeof text, "-%d", dmg1Val);
    spawnMessage(player->x, player->y, text, Colour{255, 0, 0});
    addLimit(-dmg1Val);
}

void SceneMain::drainPenalty() {
    if (!player->isDamaged() || dmg2Time <= 0 || limit % dmg2Time != 0 || dmg2Val <= 0) return;
    char text[24];
    std::snprintf(text, sizeof text, "-%d", dmg2Val);
    spawnMessage(player->x, player->y, text, Colour{255, 0, 0});
    addLimit(-dmg2Val);
}

void SceneMain::setBgmVolumeAndWait(int volume) {
    Tarn_setBgmVolume(volume);
    Tarn_waitFrame(100);
}

void SceneMain::setLimit(int oldLimit, int newLimit) {
    limit = std::max(std::min(newLimit, limitMax), 0);

    // A banana time crossed downward (by the clock or by a penalty) calls an
    // item carrier; the clock and the voices wait for the next call.
    for (int t : bananaTimes) {
        if (oldLimit > t && newLimit <= t) {
            // x is drawn before y, each on its own: as two arguments of one
            // call their order would be the compiler's.
            const int x = Tarn_random(GH::WIDTH / 3, 2 * GH::WIDTH / 3);
            const int y = Tarn_random(GH::HEIGHT / 3, 2 * GH::HEIGHT / 3);
            Enemy* e = spawnAppearingEnemy(1, static_cast<float>(x), static_cast<float>(y), 0, 0);
            if (e != nullptr) e->setAttribute(1);
            return;
        }
    }

    prevLimitSeconds = limitSeconds;
    showLimit();

    const bool lastTenSeconds = limitMinutes < 1 && limitSeconds < 10;
    if (lastTenSeconds) {
        if (Tarn_getBgmVolume() > kLowVolume) setBgmVolumeAndWait(kLowVolume);
    } else if (Tarn_getBgmVolume() < kFullVolume) {
        setBgmVolumeAndWait(kFullVolume);
    }

    if (lastTenSeconds && limitSeconds < prevLimitSeconds) {
        char voice[16];
        std::snprintf(voice, sizeof voice, "v%d", limitSeconds + 1);
        Tarn_playWAV("clock", 0, SoundChannel::Any);
        Tarn_playWAV(voice, 0, SoundChannel::Any);
    }
}

bool SceneMain::isLimitLow() {
    return limit <= 600;
}

void SceneMain::setRatio(int value) {
    ratio = value;
}

void SceneMain::raiseRatio(int value) {
    if (value >= ratio) ratio = std::min(value, GH::MAIN_RATIO_MAX);
}

bool SceneMain::isTimeOver() {
    return limit <= 0;
}

void SceneMain::startClear() {
    itemManager->clear();
    // A watched replay never touches the records; it shows the record its
    // run set.
    bool newTime = replay::watchedClearTimeRecord();
    if (!replay::watching()) {
        newTime = recordClearTime(*saveData, difficulty, playTime, bestTime);
        replay::noteClearTimeRecord(newTime);
        if (difficulty == HELL) recordHellClear(*saveData);
    }
    if (newTime) recordBlink = 40;
    if (Tarn_getBgmVolume() < kFullVolume) setBgmVolumeAndWait(kFullVolume);
    frameInterval = 66;  // slow motion, about 15 frames per second
    state = ClearSlow;
    timer = 60;
}

void SceneMain::moveClearSlow() {
    // A shake that alternates left and right and dies away with the timer.
    const int t = timer;
    const int h = t / 2;
    Tarn_setScreenOffset(t % 2 == 1 ? h : -h, Tarn_random(-h, h));
    player->idleUpdate();
    shotManager->updateAll();
    reflectionManager->updateAll();
    itemManager->updateAll();
    timer -= 1;
    if (isButton3Pushed()) timer = 0;
    if (timer >= 1) return;

    for (int i = 0; i < 8; ++i) {
        const int fx = Tarn_random(GH::WIDTH / 8, GH::WIDTH * 7 / 8);
        const int fy = Tarn_random(GH::HEIGHT / 8, GH::HEIGHT * 7 / 8);
        const int angle = Tarn_random(0, 359);
        const float speed = Tarn_random(10, 40) / 10.0f;
        spawnFlare(fx, fy, angle, speed);
    }
    Tarn_setScreenOffset(0, 0);
    message->chatter();
    Tarn_stopBgm(5000);
    frameInterval = 16;
    Tarn_playWAV("clear", 0, SoundChannel::Any);
    state = ClearShown;
    timer = 90;
}

void SceneMain::moveClearShown() {
    if (recordBlink > 0) recordBlink -= 1;
    // One click either skips the countdown or confirms, never both.
    if (timer > 0) {
        timer -= 1;
        if (isButton1Pushed()) timer = 0;
        if (timer == 0) Tarn_playWAV("kin", 0, SoundChannel::Any);
        return;
    }
    recordBlink = 0;
    if (isButton1Pushed()) saveResult();
}

void SceneMain::saveResult() {
    calcResult();
    if (!replay::watching()) {
        if (recordScore(*saveData, difficulty, totalScore, bestScore)) {
            // Kept only beside the record it belongs to: another copy may
            // have saved a better one since this one started.
            replay::keepAsBest([d = difficulty, score = totalScore](const auto& write) {
                keepWithBestScore(GH::SAVE_DATA, d, score, write);
            });
        }
        recordGrade(*saveData, difficulty, grade, bestGrade);
    }
    timer = 180;
    state = ResultFade;
    Tarn_playBgm("resource/sound/10.ogg", 0, 0);
}

void SceneMain::calcResult() {
    shotScore = fewTimesScore(shotCount);
    // Products in 64 bits, saturated: a modded REFLECT_BULLET_CNT counts
    // missiles by the hundred million, and a wrapped score would be saved.
    chainScore = saturatedInt(int64_t{chainMax} * 1000);
    missileScore = saturatedInt(int64_t{missileCount} * 10);
    moveScore = fewTimesScore(moveCount);
    // The share of the limit left, in steps of 10. A script may set LIMIT(0);
    // nothing is left of nothing then. The product needs 64 bits for limits
    // beyond an hour.
    limitScore = 0;
    if (limitMax > 0) {
        limitScore = static_cast<int>((static_cast<int64_t>(limit) * 10000 / limitMax) / 10 * 10);
    }
    timeScore = std::max(0, 22000 - (playTime / 60) * 100);
    damageScore = saturatedInt(std::max<int64_t>(0, 13000 - int64_t{damageCount} * 1000));

    const int parts[] = {shotScore,  chainScore, missileScore, moveScore,
                         limitScore, timeScore,  damageScore};
    int64_t total = 0;
    grade = 0;
    for (int p : parts) {
        total += p;
        if (p >= kGradeBound) grade += 1;
    }
    totalScore = saturatedInt(total);
}

bool SceneMain::backFromFocusLoss() {
    const int x = Tarn_getMouseX();
    const int y = Tarn_getMouseY();
    if (focusBackFrames < kFocusReturnFrames) {
        // Still coming back: the pointer may enter with the click.
        focusBackFrames += 1;
        focusX = x;
        focusY = y;
        return false;
    }
    // Back: the player's first move or push makes the pause an ordinary one.
    if (x != focusX || y != focusY) focusPause = false;
    return true;
}

void SceneMain::movePause() {
    timer += 1;
    player->aim.spinAndFollow();
    if (Tarn_isFocusLost()) focusLost();
    if (focusPause && (Tarn_isFocusLost() || !backFromFocusLoss())) return;
    const int y = Tarn_getMouseY();
    if (focusPause) {
        // CANCEL stays chosen until the pointer moves.
    } else if (y >= 220 && y < 260) {
        pauseChoice = 0;
    } else if (y >= 260 && y < 300) {
        pauseChoice = 1;
    } else if (y >= 300 && y < 340) {
        pauseChoice = 2;
    }
    if (isButton1Pushed() || isButton3Pushed()) focusPause = false;
    if (isButton1Pushed()) {
        switch (pauseChoice) {
            case 0:
                start();
                Tarn_playBgm("resource/sound/5.ogg", -1, 0);
                break;
            case 1:
                goToTitle();
                break;
            default:
                state = Play;
                break;
        }
    } else if (isButton3Pushed()) {
        state = Play;
    }
}
