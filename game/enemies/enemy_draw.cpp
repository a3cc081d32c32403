// SPDX-License-Identifier: MIT
// Enemy drawing: the sprite with its state tint (fade-in, hit flash, red
// blink when critical, green pulse when knocked, inverted when dying, blue
// trail when gliding), the mirroring of the round kinds, and the overlays:
// item marks, multiplier label, boss shield glow and hit points.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/enemies/enemy.h"
#include "platform/tarn2.h"
#include "settings/sysinfo.h"

namespace {

// Turns an enemy's state, counters and hit points into draw calls without changing its fields.
// draw picks blend mode, tint and stretch from the state, finds the kind's texture cell, paints
// the sprite and then calls the overlays in a fixed order. The blend mode stays set between calls,
// so the item marks, which set none, take the sprite's. A blinked-out frame or a kind without a
// cell returns early and drops the overlays too.
struct SpriteCell {
    const char* texture;
    int srcX, srcY, srcW, srcH;
    bool mirrored;
};

// nullptr for kinds without a sprite.
const SpriteCell* spriteOf(int kind) {
    // Rows must stay in kind order, because the lookup below computes the index. The array is
    // static so that the returned pointer outlives the call.
    static const SpriteCell cells[] = {
        {"enemy", 0, 0, 128, 128, true},       // 1
        {"enemy", 128, 0, 128, 128, false},    // 2
        {"enemy", 0, 128, 128, 128, false},    // 3
        {"enemy", 128, 128, 128, 128, false},  // 4
        {"enemy", 386, 0, 128, 128, false},    // 5
        {"enemy", 256, 128, 128, 128, false},  // 6
        {"enemy", 0, 0, 128, 128, true},       // 15: kind 1's cell at its own size
        {"enemy2", 0, 0, 256, 256, true},      // 16
        {"enemy2", 256, 0, 256, 256, true},    // 17
        {"enemy2", 0, 256, 256, 256, true},    // 18
    };
    if (EnemyKind::isSmall(kind)) return &cells[kind - EnemyKind::FirstSmall];
    // The six small kinds fill rows 0 to 5, so kind 17 gives 17 - 15 + 6 = 8.
    if (EnemyKind::isBig(kind)) return &cells[kind - EnemyKind::FirstBig + 6];
    return nullptr;
}

int clampColour(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, 0, 255));
}

int clampToInt(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void Enemy::draw() {
    float scaleX = 1;
    float scaleY = 1;
    int r = 255, g = 255, b = 255;
    switch (state) {
        case Appearing: {
            // An appearance of 0 frames or less counts as already complete.
            const float p =
                appearTime > 0
                    ? static_cast<float>(static_cast<int64_t>(appearTime) - counter) / appearTime
                    : 1.0f;
            // Blinks through the last fifth of the appearance.
            if (p > 0.8f && counter % 8 < 4) return;
            // Under additive blending a dark tint barely shows, so rising brightness works as a
            // fade-in. With appearTime 120 and counter 60, p is 0.5, the tint 127 and the scale
            // 0.75.
            r = g = b = Tarn_truncInt(p * 255);
            Tarn_setBlend(BLEND_ADD);
            scaleX = scaleY = 0.5f + 0.5f * p;
            break;
        }
        case Active:
            Tarn_setBlend(hpBarDelay > 0 ? BLEND_ADD : BLEND_ALPHA);
            // A negative counter has a remainder of 0 or less, so a critical enemy stays solid red
            // while its pattern waits.
            if (counter % 32 < 20 && isCritical()) g = b = 0;
            break;
        case Blown:
            Tarn_setBlend(BLEND_ALPHA);
            r = b = 0;
            // The angle covers 0 to 174 degrees, so the sine never turns negative: the sprite
            // widens to 1.5 times at remainder 15 and shrinks back.
            scaleX = 1 + 0.5f * Tarn_sinDeg(static_cast<float>((counter % 30) * 6));
            break;
        case Dying:
            Tarn_setBlend(BLEND_EXCLUSION);
            break;
        case Gliding:
            Tarn_setBlend(BLEND_ADD);
            break;
        default:
            break;
    }

    const SpriteCell* cell = spriteOf(kind);
    if (cell == nullptr) return;
    const float srcW = static_cast<float>(cell->srcW);
    const float srcH = static_cast<float>(cell->srcH);
    if (cell->mirrored) {
        const float flip = (state == Dying || state == Blown || counter % 120 < 60) ? 1.0f : -1.0f;
        // width is half the drawn size: 32 on a 128-pixel cell gives 32 * 2 / 128 = 0.5.
        const float sx = flip * scaleX * width * 2 / srcW;
        const float sy = scaleY * height * 2 / srcH;
        if (state == Gliding) {
            Tarn_drawTextureCenter(cell->texture, prev2X, prev2Y, cell->srcX, cell->srcY,
                                   cell->srcW, cell->srcH, sx, sy, angle, 0, 0, 255, 64);
            Tarn_drawTextureCenter(cell->texture, prevX, prevY, cell->srcX, cell->srcY, cell->srcW,
                                   cell->srcH, sx, sy, angle, 0, 0, 255, 128);
            Tarn_drawTextureCenter(cell->texture, x, y, cell->srcX, cell->srcY, cell->srcW,
                                   cell->srcH, sx, sy, angle, 0, 0, 255, 255);
        } else {
            Tarn_drawTextureCenter(cell->texture, x, y, cell->srcX, cell->srcY, cell->srcW,
                                   cell->srcH, sx, sy, angle, r, g, b, 255);
        }
    } else {
        Tarn_drawTextureCenter(cell->texture, x, y, cell->srcX, cell->srcY, cell->srcW, cell->srcH,
                               width * scaleX * 2 / srcW, height * scaleY * 2 / srcH, angle, r, g,
                               b, 255);
    }

    drawItemMarks();
    drawMultiplier();
    if (state != Gliding && isShielded()) drawShield();
    if (isBoss() && state != Dying) drawHp();
}

void Enemy::drawItemMarks() {
    if (attribute != 1) return;
    for (int i = 0; i < 2; ++i) {
        // The marks sit opposite each other and turn 2 degrees per step of age, a full lap in 180
        // steps.
        const float a = static_cast<float>(180 * static_cast<int64_t>(i) + 2 * int64_t{age});
        Tarn_drawTextureCenter("enemy", x + Tarn_cosDeg(a) * width, y - Tarn_sinDeg(a) * width, 256,
                               64, 64, 64, 0.3f, 0.3f, 0, 255, 255, 255, 255);
    }
}

// Only the exact values 2, 4, 8, 16 and 32 have a label; 3 or 64 draws nothing. Each label is a
// 16-pixel row, so 8 reads from y 48.
void Enemy::drawMultiplier() {
    if (isBoss() || multiplier < 2) return;
    int row;
    switch (multiplier) {
        case 2:
            row = 1;
            break;
        case 4:
            row = 2;
            break;
        case 8:
            row = 3;
            break;
        case 16:
            row = 4;
            break;
        case 32:
            row = 5;
            break;
        default:
            return;
    }
    Tarn_setBlend(BLEND_ALPHA);
    Tarn_drawTextureCenter("font2", x, y, 0, row * 16, 36, 16, 1, 1, 0, 255, 255, 255, 255);
}

void Enemy::drawShield() {
    Tarn_setBlend(BLEND_ADD);
    const int64_t maxv = maxHp > 0 ? maxHp : 1;
    // The glow follows shownHp: 500 of 1000 gives 127 - 25 = 102. Near a tenth of maxHp it falls
    // to 0 or below, which clamps to black and adds no light.
    int64_t level = static_cast<int64_t>(shownHp) * 255 / maxv - 25;
    if (state == Appearing) {
        // The rings contract onto the enemy as the appearance runs out.
        const double d = static_cast<double>(defaultAppearTime);
        // The floor of 1 avoids dividing by zero when defaultAppearTime is 0. With 120, the first
        // ring has radius 4 * width at counter 120 and width at counter 60.
        const float divisor = static_cast<float>(std::max(1.0, d * d));
        for (int i = 0; i < 7; ++i) {
            const float t = static_cast<float>(static_cast<int64_t>(i) * i + counter);
            const int radius = Tarn_truncInt(width * 4 * t * t / divisor);
            Tarn_drawCircle(x, y, static_cast<float>(radius), 6, clampColour(level), 0,
                            clampColour(level), Tarn_random(128, 255));
            level = std::max<int64_t>(level - 10, 0);
        }
        if (counter < 20) {
            // The final ring fades in over the last 20 frames: counter 10 gives 10 * 255 / 20 =
            // 127.
            const int l = clampColour((20 - static_cast<int64_t>(counter)) * 255 / 20);
            Tarn_drawCircle(x, y, width * 1.2f, 0, l, 0, l, Tarn_random(128, 255));
        }
    } else {
        Tarn_drawCircle(x, y, width * 1.2f, 0, clampColour(level), 0, clampColour(level),
                        Tarn_random(128, 255));
    }
}

void Enemy::drawHp() {
    if (GH::ENEMY_HP_STRING) {
        Tarn_drawTextf(Tarn_truncInt(x), Tarn_truncInt(y), 0.5f, 255, 255, 255, 255, "HP:%d",
                       shownHp);
        return;
    }
    Tarn_setBlend(BLEND_ALPHA);
    const int w = Tarn_truncInt(width);
    const float left = x - static_cast<float>(w / 2);
    const float top = y + width * 0.7f;
    const int64_t maxv = maxHp > 0 ? maxHp : 1;
    // At least one pixel always shows, even at 0 hit points. With w 64 and maxHp 1000, shownHp 500
    // gives 32 and hp 250 gives 16; yellow is painted over red, so the red part left visible is
    // damage the display has yet to catch up with.
    const int shownLen = clampToInt(std::max<int64_t>(1, int64_t{shownHp} * w / maxv));
    const int hpLen = clampToInt(std::max<int64_t>(1, int64_t{hp} * w / maxv));
    const int l = Tarn_truncInt(left);
    const int t = Tarn_truncInt(top);
    Tarn_drawRect(l - 2, t - 2, w + 4, 10, 0, 0, 0, 0, 0, 160);
    Tarn_setBlend(BLEND_ALPHA);
    Tarn_drawRect(l, t, shownLen, 6, 0, 0, 255, 0, 0, 255);
    Tarn_drawRect(l, t, hpLen, 6, 0, 0, 255, 255, 0, 255);
}
