// SPDX-License-Identifier: MIT
// The drawing side of the gameplay scene: background and last-ten-seconds
// warning, the objects, the heads-up display, the shot guide, the pause menu,
// the time-over and clear overlays and the result screen.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "game/effects/message.h"
#include "game/effects/particle.h"
#include "game/enemies/enemy.h"
#include "game/objects/back.h"
#include "game/objects/bullet.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/reflection.h"
#include "game/objects/shot.h"
#include "game/replay/replay.h"
#include "game/scenes/imageset.h"
#include "game/scenes/savedata.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/tarn2.h"
#include "settings/sysinfo.h"

namespace {

// Paints one frame of the gameplay scene from the state, timer, counters and scores that move()
// and calcResult() leave behind. draw() goes from back to front: background and message, then the
// objects, the status display, and last the overlay that belongs to the state. The overlays turn
// the countdown in timer into an opacity or a position, so they depend on the start values set in
// scenemain.cpp. The blend mode stays as the last call set it, so a helper that needs a certain
// mode sets it before drawing.
constexpr int kGradeBound = 8000;
constexpr int kRowCount = 7;
// The longest shot guide drawn, in steps of 16 pixels.
constexpr int kShotGuideStepsMax = 1024;

struct Clock {
    int minutes, seconds, millis;
};

// Splits a count of frames at 60 to the second, dropping fractions: 3725 frames are 62 seconds and
// 5 frames, which gives 01:02:083.
Clock clockOf(int frames) {
    return {frames / 60 / 60, (frames / 60) % 60, (frames % 60) * 1000 / 60};
}

}  // namespace

// Turns a computed brightness into a channel value from 0 to 255. The upper bound is tested on the
// float, since a large value might not fit an int.
int SceneMain::toColor(float value) {
    if (value > 255) return 255;
    const int v = Tarn_truncInt(value);
    return v < 0 ? 0 : v;
}

// Each bound belongs to the better letter: 7999 is a B, 8000 an A.
std::string SceneMain::gradeLetter(int score) {
    if (score < 3000) return "D";
    if (score < 5000) return "C";
    if (score < kGradeBound) return "B";
    if (score < 10000) return "A";
    return "S";
}

// Gives the same number as grade in calcResult(), because an A starts at kGradeBound. That file
// has its own constant of the same value; change both together, or the medal disagrees with the
// saved grade.
int SceneMain::countTopGrades(const std::string* letters, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (letters[i] == "A" || letters[i] == "S") n += 1;
    }
    return n;
}

std::string SceneMain::playTimeText() {
    const Clock c = clockOf(playTime);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%03d", c.minutes, c.seconds, c.millis);
    return text;
}

void SceneMain::draw() {
    drawBack();
    message->draw();
    // The pause shows only the background, the message, the menu and the
    // pointer.
    if (state == Pause) {
        drawPause();
        return;
    }

    // During BossDeath move() updates just the bosses, so the other objects are left out of the
    // picture until play goes on; particles are still drawn.
    if (state == BossDeath) {
        drawBosses();
    } else {
        shotManager->drawAll();
        reflectionManager->drawAll();
        enemyManager->drawAll();
        player->draw(isLimitLow());
        itemManager->drawAll();
        bulletManager->drawAll();
    }
    particleManager->drawAll();
    if (state == Play || state == AttackStop || state == DamageStop) drawShotGuide();
    // Ends with BLEND_ALPHA set, which the TIME OVER and GAME CLEAR texts below rely on, as they
    // set no mode themselves.
    drawStatus();

    switch (state) {
        case TimeOver:
            Tarn_setBlend(BLEND_ADD);
            // The timer starts at 60, so the red flash fades from 255 through 127 at half time to
            // nothing.
            Tarn_drawRect(0, 0, GH::WIDTH, GH::HEIGHT, 0, 0, 255, 0, 0, timer * 255 / 60);
            break;
        case TimeOverShown:
            Tarn_drawText("TIME OVER", 160, 200, 1.0f, 255, 255, 255, 255);
            break;
        case ClearSlow:
            Tarn_setBlend(BLEND_ADD);
            Tarn_drawRect(0, 0, GH::WIDTH, GH::HEIGHT, 0, 0, 255, 255, 255, timer * 64 / 60);
            break;
        case ClearShown:
            if (timer > 0) {
                // Two ghosts spiral in from opposite sides.
                for (int a = 0; a <= 180; a += 180) {
                    // The timer falls from 90 to 0, taking each ghost through one full turn while
                    // its distance shrinks from 200 pixels to none. At 45 the first ghost is at
                    // 180 degrees and 100 pixels out, left of the final text, and the second is
                    // opposite it.
                    const float d = static_cast<float>(a + 4 * timer);
                    const float r = timer * 200 / 90.0f;
                    Tarn_drawText("GAME CLEAR", 160 + Tarn_truncInt(Tarn_cosDeg(d) * r),
                                  200 + Tarn_truncInt(-Tarn_sinDeg(d) * r), 1.0f, 255, 255, 255,
                                  128);
                }
            } else {
                Tarn_drawText("GAME CLEAR", 160, 200, 1.0f, 255, 255, 255, 255);
            }
            break;
        case ResultFade: {
            Tarn_setBlend(BLEND_ALPHA);
            // The timer runs from 180 to 0, so f rises from 0 to 1; at 90 it is 0.5 and the black
            // layer has an opacity of 80.
            const float f = 1.0f - timer / 180.0f;
            Tarn_drawRect(0, 0, 640, 480, 0, 0, 0, 0, 0, Tarn_truncInt(f * 160));
            drawResult(f);
            break;
        }
        case Result:
            Tarn_setBlend(BLEND_ALPHA);
            Tarn_drawRect(0, 0, 640, 480, 0, 0, 0, 0, 0, 160);
            // A fixed 1.0f, because in this state the timer counts the frames in which clicks are
            // ignored and no longer describes the fade.
            drawResult(1.0f);
            break;
        default:
            break;
    }
    // A clear whose records could not be written (the reason is on standard
    // error and in run.log): the player must not leave believing them safe.
    const bool resultShown = state == ClearShown || state == ResultFade || state == Result;
    if (resultShown && !replay::watching() && recordsUnsaved(GH::SAVE_DATA)) {
        Tarn_setBlend(BLEND_ALPHA);
        Tarn_drawText("RECORDS NOT SAVED", GH::WIDTH / 2, 22, 0.5f, 255, 96, 96, 255);
    }
    // Shown for 45 frames out of 60. The pause menu has returned before this point and goes
    // without the mark.
    if (replay::watching() && frameCount % 60 < 45) {
        Tarn_setBlend(BLEND_ALPHA);
        Tarn_drawText("REPLAY", GH::WIDTH / 2 - 48, GH::HEIGHT - 24, 0.5f, 255, 255, 128, 255);
    }
}

void SceneMain::drawBack() {
    back->draw();
    if (!isLimitLow()) return;
    Tarn_setBlend(BLEND_ADD);
    // The pulse follows the limit and not a frame counter, so it halts whenever the clock does.
    // One swell takes 180 frames of clock: at 540 the angle is 90 and the bars are brightest, at
    // 450 it is 0 and they vanish.
    const float s = Tarn_sinDeg(static_cast<float>((limit + 90) % 180));
    const int a = Tarn_truncInt(s * 128);
    Tarn_drawRect(0, 160, GH::WIDTH, 12, 0, 0, 255, 0, 0, a);
    Tarn_drawRect(0, GH::HEIGHT - 182, GH::WIDTH, 12, 0, 0, 255, 0, 0, a);
    Tarn_drawTextf(0, 180, 2.23f, 255, 0, 0, 128, "%02d:%02d:%03d", limitMinutes, limitSeconds,
                   limitMillis);
}

// introOffset goes from 120 to 0 in moveIntro(), which moves dy from -60 to 0.
void SceneMain::drawHud() {
    // The display slides down from above the screen during the intro and
    // pulses red in the last ten seconds.
    const int dy = introOffset * -60 / 120;
    int g = 255;
    int b = 255;
    // As the clock counts down, green and blue sink from 248 to 0 in 32 frames and then jump back,
    // so the display reddens and snaps to near white.
    if (isLimitLow()) g = b = (limit % 32) * 8;

    Tarn_setBlend(BLEND_ALPHA);
    // These three values come from showLimit(). setLimit() returns before that call when a banana
    // time is crossed, so the text can trail the marker below until the next call.
    Tarn_drawTextf(0, dy, 0.4f, 255, g, b, 255, "LIMIT- %02d:%02d:%03d", limitMinutes, limitSeconds,
                   limitMillis);

    const int w = GH::WIDTH - 226;
    const int y0 = 12 + dy;
    Tarn_drawRect(210, y0, w, 3, 0, 0, 255, g, b, 160);
    Tarn_drawCircle(210, static_cast<float>(y0 + 1), 4, 0, 255, g, b, 160);
    Tarn_drawCircle(static_cast<float>(210 + w), static_cast<float>(y0), 4, 0, 255, g, b, 160);

    // The marker walks from the full end to the empty end; a LIMIT(0) stage
    // has nothing left, so it stands at the empty end.
    int marker = 210;
    // Multiplied before dividing to keep the fraction, and in 64 bits because a long limit times
    // the bar width can exceed an int. With 5400 of 10800 frames left the marker stands halfway.
    if (limitMax > 0) marker += static_cast<int>(static_cast<int64_t>(w) * limit / limitMax);
    const int frame = player->isDamaged() ? 2 : (limit % 40) / 20;
    Tarn_drawTextureCenter("player", static_cast<float>(marker), static_cast<float>(y0),
                           128 * frame, 0, 128, 128, 0.2f, 0.2f, 0, 255, 255, 255, 255);
}

// recordBlink is 40 from the moment a record is set, stays there through the slow motion and then
// drops by one a frame. It drives the opacity, the colour and the blinking together.
void SceneMain::drawRecord() {
    Tarn_setBlend(BLEND_ALPHA);
    if (recordBlink > 0) {
        if (recordBlink < 40) Tarn_setBlend(BLEND_ADD);
        // The random range narrows with the countdown, so the flicker settles into plain red as
        // the text fades: at 10, c is at most 40.
        const int c = Tarn_random(0, recordBlink * 4) % 255;
        Tarn_drawText("NEW RECORD!!!", GH::WIDTH / 2 - 210, GH::HEIGHT / 2 + 36, 1.0f, 255, c, c,
                      recordBlink * 255 / 40);
    }

    const int dx = introOffset * 180 / 120;
    Tarn_setBlend(BLEND_ALPHA);
    // Hides the current time for two frames in every four of the countdown. Both 40 and 0 leave no
    // remainder, so it is steady before and after.
    if (recordBlink % 4 != 2 && recordBlink % 4 != 3) {
        const Clock now = clockOf(playTime);
        Tarn_drawTextf(GH::WIDTH - 170 + dx, GH::HEIGHT - 40, 0.4f, 255, 255, 0, 255,
                       "NOW  %02d:%02d:%03d", now.minutes, now.seconds, now.millis);
    }
    const Clock best = clockOf(bestTime);
    Tarn_drawTextf(GH::WIDTH - 170 + dx, GH::HEIGHT - 20, 0.4f, 255, 255, 0, 255,
                   "BEST %02d:%02d:%03d", best.minutes, best.seconds, best.millis);
}

void SceneMain::drawStatus() {
    drawHud();
    drawRecord();
    if (player->isDamaged()) {
        Tarn_drawTexture("tutorial", 592, 392, 640 + 32 * ((playTime % 30) / 15), 22, 32, 32, 1.5f,
                         1.5f, 0, 255, 255, 255, 255);
    }
    if (!GH::DEBUG) return;

    Tarn_setBlend(BLEND_ALPHA);
    // Each format must take exactly one int, as line.value is the single argument passed with it.
    const struct {
        const char* format;
        int value;
    } lines[] = {
        {"SHOT     :%d", shotManager->count()},
        {"REFLECT  :%d", reflectionManager->count()},
        {"ENEMY    :%d", enemyManager->count()},
        {"BULLET   :%d", bulletManager->count()},
        {"PARTICLE :%d", particleManager->count()},
        {"RATIO    :%d", ratio},
        {"MOVE  CNT:%d", moveCount},
        {"SHOT  CNT:%d", shotCount},
        {"CHAIN MAX:%d", chainMax},
        {"MISSILE  :%d", missileCount},
        {"DAMAGECNT:%d", damageCount},
    };
    int y = 40;
    for (const auto& line : lines) {
        char text[32];
        std::snprintf(text, sizeof text, line.format, line.value);
        Tarn_drawText(text, 0, y, 0.4f, 255, 255, 255, 255);
        y += 20;
    }
}

void SceneMain::drawShotGuide() {
    const Aim& aim = player->aim;
    if (!aim.canFire()) return;
    const float reach = static_cast<float>(Shot::size);
    const float width = static_cast<float>(GH::WIDTH);
    const float height = static_cast<float>(GH::HEIGHT);

    for (Enemy& e : *enemyManager) {
        if (!e.exists || !e.isActive() || e.isShielded()) continue;
        const float dx = e.x - aim.x;
        const float dy = e.y - aim.y;
        // Squares are compared to spare a root. The reach is the root of the two squares added,
        // not the plain sum: a width of 30 and a shot size of 40 reach 50 pixels.
        if (dx * dx + dy * dy > e.width * e.width + reach * reach) continue;

        // The path a knock would give the enemy, bouncing off the screen
        // edges like a knocked enemy does.
        const float a = Tarn_atan2(-dy, dx);
        // Screen y grows downward, so dy is negated for the angle and the sine is negated back. An
        // enemy straight above the aim gets the step (0, -16), further away from it.
        float stepX = Tarn_cos(a) * 16;
        float stepY = -Tarn_sin(a) * 16;
        const int alpha = Tarn_random(128, 255);
        Tarn_setBlend(BLEND_ADD);
        float px = e.x + stepX;
        float py = e.y + stepY;
        // Beyond some thousand steps the path has crossed the screen a
        // hundred times; an absurd SHOT_SEARCH_LENGTH must not hold the frame.
        const int steps = std::min(GH::SHOT_SEARCH_LENGTH, kShotGuideStepsMax);
        // The start is already one step out and the loop steps before drawing, so the first mark
        // lies 32 pixels from the enemy.
        for (int i = 0; i < steps; ++i) {
            px += stepX;
            py += stepY;
            if (px < 0) {
                px = -px;
                stepX = -stepX;
            }
            if (py < 0) {
                py = -py;
                stepY = -stepY;
            }
            // Mirrors the overshoot back inside: with a width of 640, 650 becomes 630. The
            // remainder keeps even a far-off position on the screen, and the test for a positive
            // width prevents a division by zero.
            if (px > width && GH::WIDTH > 0) {
                px = static_cast<float>(GH::WIDTH - Tarn_truncInt(px) % GH::WIDTH);
                stepX = -stepX;
            }
            if (py > height && GH::HEIGHT > 0) {
                py = static_cast<float>(GH::HEIGHT - Tarn_truncInt(py) % GH::HEIGHT);
                stepY = -stepY;
            }
            // setLimit() places its item carriers with this same Tarn_random(), so adding or
            // dropping a call here may change what the game draws next.
            const int s = Tarn_random(1, 8);
            Tarn_drawRectCenter(Tarn_truncInt(px), Tarn_truncInt(py), s, s, 0, 0, 0, 255, 0, alpha);
        }
    }
}

void SceneMain::drawPause() {
    Tarn_setBlend(BLEND_ADD);
    const int a = Tarn_truncInt(Tarn_sinDeg(static_cast<float>((timer * 2) % 180)) * 128);
    // The bar lies within the rows that movePause() tests the pointer against, 40 pixels apart
    // from 220 on: choice 2 puts it at 310, inside 300 to 339. Move the texts, the bar and those
    // ranges together.
    Tarn_drawRect(0, 230 + 40 * pauseChoice, 640, 20, 0, 0, 128, 255, 128, a);
    Tarn_setBlend(BLEND_ALPHA);
    Tarn_drawText("RESTART", 200, 220, 0.5f, 255, 255, 255, 255);
    Tarn_drawText("BACK TO TITLE", 200, 260, 0.5f, 255, 255, 255, 255);
    Tarn_drawText("CANCEL", 200, 300, 0.5f, 255, 255, 255, 255);
    player->aim.draw(false);
}

void SceneMain::drawResult(float fade) {
    openScreenImage("result");
    Tarn_drawTexture("result", 0, 0, 0, 0, 0, 0, 1.0f, 1.0f, 0, 255, 255, 255, 255);

    const Clock left{limitMinutes, limitSeconds, limitMillis};
    const Clock played = clockOf(playTime);
    // The order is that of parts[] in calcResult(), and the switch below picks the matching count
    // by the same index.
    const int scores[kRowCount] = {shotScore,  chainScore, missileScore, moveScore,
                                   limitScore, timeScore,  damageScore};
    std::string letters[kRowCount];

    for (int i = 0; i < kRowCount; ++i) {
        char value[32];
        switch (i) {
            case 0:
                std::snprintf(value, sizeof value, "%d", shotCount);
                break;
            case 1:
                std::snprintf(value, sizeof value, "%d", chainMax);
                break;
            case 2:
                std::snprintf(value, sizeof value, "%d", missileCount);
                break;
            case 3:
                std::snprintf(value, sizeof value, "%d", moveCount);
                break;
            case 4:
                std::snprintf(value, sizeof value, "%02d:%02d:%03d", left.minutes, left.seconds,
                              left.millis);
                break;
            case 5:
                std::snprintf(value, sizeof value, "%02d:%02d:%03d", played.minutes, played.seconds,
                              played.millis);
                break;
            default:
                std::snprintf(value, sizeof value, "%d", damageCount);
                break;
        }
        letters[i] = gradeLetter(scores[i]);

        // The rows fade in one after another, a tenth of the fade apart; the
        // good ones pulse yellow.
        const int y = 70 + 44 * i;
        const float f = fade - 0.1f * i;
        // A row reaches full opacity a tenth of the fade after it begins. At a fade of 0.25 the
        // first row is at 255, the third at about 127, and the fourth has not begun.
        const int a = toColor(f * 255 * 10);
        int b = 255;
        // A cycle takes 45 frames. Steps of 8 degrees miss 90 exactly, so the sine stays just
        // under 1 and b peaks at 255; another step could give 256.
        if (scores[i] >= kGradeBound) b = Tarn_truncInt(Tarn_sinDeg(frameCount * 8.0f) * 96) + 160;
        Tarn_drawTextf(350, y, 0.5f, 255, 255, b, a, "%s", letters[i].c_str());
        const int c = toColor(static_cast<float>(a - 30));
        drawNumberText(value, 453, y + 32, c, c, c, a);
        // The score column: at the larger size the row's six characters
        // would run 95 pixels past the right edge and hide every digit, so
        // it is drawn at half size, ending inside the screen and above the
        // count.
        Tarn_drawTextf(536, y, 0.5f, 255, 255, b, a, "%6d", scores[i]);
        // Later rows would still be invisible. This also holds back the total and the medal until
        // the last row is fully shown, at a fade of 0.7, when letters is complete for counting.
        if (f < 0.1f) return;
    }

    const float f = fade - 0.7f;
    Tarn_drawTextf(145, 432, 1.0f, 255, 255, 255, toColor(f * 2550), "%8d", totalScore);

    const int n = countTopGrades(letters, kRowCount);
    if (n > 0) {
        // One top grade takes the third picture, two or three the second, four or more the first.
        // The medal grows from twice its size to 2.6 times as the fade ends.
        const int frame = n == 1 ? 2 : (n <= 3 ? 1 : 0);
        const float k = 2 + 2 * f;
        Tarn_drawTextureCenter("tutorial", 598, 410, 640 + 20 * frame, 0, 20, 20, k, k, 0, 255, 255,
                               255, 255);
    }
}
