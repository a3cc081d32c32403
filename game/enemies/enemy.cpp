// SPDX-License-Identifier: MIT
// The enemy core: spawning and counting, the life cycle shared by every
// kind (appearance, knock-back, dying, gliding), hits from shots, chains and
// reflections with the boss shield rule, and destruction with its aftermath.
// The kind patterns are in enemy_kinds.cpp, the drawing in enemy_draw.cpp.
#include "game/enemies/enemy.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "game/effects/particle.h"
#include "game/effects/sound.h"
#include "game/enemies/fmfloader.h"
#include "game/objects/bullet.h"
#include "game/objects/item.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/tarn2.h"
#include "settings/sysinfo.h"

// Keeps all enemies in one pool and drives each through a small set of states. Hit points per kind
// must be set before anything spawns, because a kind without them is refused; setup() then resets
// the pool element and update() runs the step for its state. A knock throws a normal enemy into
// Blown until it comes to rest, while a boss stays Active and loses hit points until Dying counts
// down to destroy(). Destroying a boss also destroys the normal enemies and converts the bullets.
int rank = 0;
int defaultAppearTime = 120;

namespace {

// Zero means the kind cannot be spawned, which is the state of every entry at the start and after
// a reset.
int kindHitPoints[ENEMY_KIND_TABLE_SIZE] = {};
// Borrowed, not owned: the player must outlive its use here or be replaced through
// setEnemyPlayer().
const Token* playerRef = nullptr;

constexpr Colour WHITE{255, 255, 255};
constexpr Colour RED{255, 0, 0};

// Saturates instead of wrapping, so an extreme damage or multiplier cannot flip its sign.
int clampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

bool hasPattern(int kind) {
    return EnemyKind::isSmall(kind) || EnemyKind::isBig(kind);
}

bool hasSettings(int kind) {
    // A negative kind becomes a huge index here, but the test for at least 1 comes first. Each
    // table's length is checked on its own, since the settings may give them different sizes.
    const auto k = static_cast<std::size_t>(kind);
    return kind >= 1 && kind <= GH::ENEMY_KIND_COUNT && k < GH::ENEMY_SIZE.size() &&
           k < GH::ENEMY_SCORE.size() && k < GH::ENEMY_DECAY.size();
}

}  // namespace

// ---- module ---------------------------------------------------------------

void setEnemyPlayer(const Token* player) {
    playerRef = player;
}

// The player reference survives a reset; the hit points do not, so they have to be set again
// before the next spawn.
void resetEnemyModule() {
    std::fill(std::begin(kindHitPoints), std::end(kindHitPoints), 0);
    defaultAppearTime = 120;
    rank = 0;
}

void setKindHitPoints(int kind, int hp) {
    if (kind < 0 || kind >= ENEMY_KIND_TABLE_SIZE) {
        throw TarnError("setKindHitPoints: invalid enemy kind " + std::to_string(kind));
    }
    kindHitPoints[kind] = hp;
}

int getKindHitPoints(int kind) {
    // Reading an invalid kind gives 0, the same as an unset one, whereas setting it throws.
    if (kind < 0 || kind >= ENEMY_KIND_TABLE_SIZE) return 0;
    return kindHitPoints[kind];
}

void setDefaultAppearTime(int n) {
    defaultAppearTime = n;
}

void setRank(int r) {
    rank = r;
}

bool isSpawnableKind(int kind) {
    // The order matters: the hit point table is indexed only after the first two tests have
    // accepted the kind.
    return hasPattern(kind) && hasSettings(kind) && kindHitPoints[kind] > 0;
}

// A bad kind throws, but a full pool is a normal case and returns nullptr. The new enemy is Active
// at once; spawnAppearingEnemy() adds the waiting phase.
Enemy* spawnEnemy(int kind, float x, float y, float angle, float speed) {
    // Kinds come from scripts and maps that modders edit: the per-kind
    // tables have no fallback, so refuse before a slot is taken.
    if (!hasPattern(kind) || !hasSettings(kind)) {
        throw TarnError("spawnEnemy: invalid enemy kind " + std::to_string(kind));
    }
    if (kindHitPoints[kind] <= 0) {
        throw TarnError("spawnEnemy: invalid enemy kind " + std::to_string(kind) +
                        " (no hit points set by ENEMY_HP)");
    }
    Enemy* e = enemyManager->getFreeToken();
    if (e == nullptr) return nullptr;
    e->setup(kind, x, y, angle, speed);
    return e;
}

Enemy* spawnAppearingEnemy(int kind, float x, float y, float angle, float speed) {
    Enemy* e = spawnEnemy(kind, x, y, angle, speed);
    if (e != nullptr) e->setAppearTime(defaultAppearTime);
    return e;
}

void loadFormation(const std::string& path) {
    const FMFLoader loader(path);
    const Layer2D* kinds = loader.getLayer(0);
    const Layer2D* attributes = loader.getLayer(1);
    if (kinds == nullptr || attributes == nullptr) {
        throw TarnError("loadFormation: a formation needs two layers, found " +
                        std::to_string(loader.layerCount) + " (" + path + ")");
    }
    // Check the whole map first so that a bad cell places nothing.
    for (int y = 0; y < kinds->height; ++y) {
        for (int x = 0; x < kinds->width; ++x) {
            const int k = kinds->get(x, y);
            if (k != 0 && !isSpawnableKind(k)) {
                throw TarnError("loadFormation: invalid enemy kind " + std::to_string(k) +
                                " at column " + std::to_string(x) + ", row " + std::to_string(y) +
                                " (" + path + ")");
            }
        }
    }
    // 64-bit sizes keep the products below from overflowing on large maps.
    const int64_t cw = loader.chipWidth;
    const int64_t ch = loader.chipHeight;
    for (int y = 0; y < kinds->height; ++y) {
        for (int x = 0; x < kinds->width; ++x) {
            const int k = kinds->get(x, y);
            if (k == 0) continue;
            // Places the enemy in the middle of its cell: with chips 32 wide, column 3 gives 16 +
            // 96 = 112.
            Enemy* e = spawnEnemy(k, static_cast<float>(cw / 2 + cw * x),
                                  static_cast<float>(ch / 2 + ch * y), 0, 0);
            if (e == nullptr) continue;
            e->setAppearTime(defaultAppearTime);
            const int a = attributes->get(x, y);
            // The attribute has to follow spawnEnemy(), because setup() clears it.
            if (a != 0) e->setAttribute(a);
        }
    }
}

int countNormalEnemies() {
    int n = 0;
    // Enemies still appearing or already flying count too; only free elements and bosses are left
    // out.
    for (auto& e : *enemyManager) n += (e.exists && !e.isBoss()) ? 1 : 0;
    return n;
}

int countEnemiesOfKind(int kind) {
    int n = 0;
    for (auto& e : *enemyManager) n += (e.exists && e.kind == kind) ? 1 : 0;
    return n;
}

Enemy* findBoss() {
    for (auto& e : *enemyManager) {
        if (e.exists && e.isBoss()) return &e;
    }
    return nullptr;
}

bool isBossDying() {
    // Looks at the first boss in pool order only, so with several bosses the later ones do not
    // affect the answer.
    const Enemy* boss = findBoss();
    return boss != nullptr && boss->isDying();
}

void updateBosses() {
    for (auto& e : *enemyManager) {
        if (e.exists && e.isBoss()) e.update();
    }
}

void drawBosses() {
    for (auto& e : *enemyManager) {
        if (e.exists && e.isBoss()) e.draw();
    }
}

void destroyAllNormalEnemies() {
    for (auto& e : *enemyManager) {
        if (e.exists && !e.isBoss()) {
            // Set before destroy(), which shows the multiplier in the floating number.
            e.multiplier = ratio;
            e.destroy();
        }
    }
}

// ---- Enemy ----------------------------------------------------------------

Enemy::Enemy()
    : kind(0),
      counter(0),
      state(Active),
      decay(0),
      multiplier(1),
      hp(0),
      shownHp(0),
      maxHp(1),
      appearTime(0),
      damageShowTimer(0),
      damageSum(0),
      attribute(0),
      age(0),
      aimAngle(0),
      speed(0),
      cycles(0),
      hpBarDelay(0),
      glideTimer(0),
      glideFromX(0),
      glideFromY(0),
      glideToX(0),
      glideToY(0),
      chain(0),
      score(0) {}

// Resets an element that may hold a previous enemy. The kind indexes the tables unchecked, so
// callers must have tested it. The appearing time, the aim angle and the glide end points keep
// their old values until something sets them.
void Enemy::setup(int k, float px, float py, float a, float s) {
    kind = k;
    speed = s;
    const float size = static_cast<float>(GH::ENEMY_SIZE[static_cast<std::size_t>(k)]);
    score = GH::ENEMY_SCORE[static_cast<std::size_t>(k)];
    decay = GH::ENEMY_DECAY[static_cast<std::size_t>(k)];
    // All three start equal, so the shown hit points begin level with the real ones.
    hp = shownHp = maxHp = kindHitPoints[k];
    Token::init(px, py, size, size, size, size, Tarn_cosDeg(a) * s, -Tarn_sinDeg(a) * s, 0, 0);
    counter = 0;
    state = Active;
    multiplier = 1;
    angle = 0;
    attribute = 0;
    age = 0;
    damageShowTimer = 0;
    damageSum = 0;
    cycles = 0;
    hpBarDelay = 0;
    glideTimer = 0;
    chain = 0;
}

int Enemy::reflectionCount() const {
    const int64_t n = static_cast<int64_t>(multiplier) * GH::REFLECT_BULLET_CNT;
    // At least one reflection results even if the multiplier or the setting is 0; multiplier 4
    // with a setting of 3 gives 12.
    return clampToInt(std::max<int64_t>(1, n));
}

float Enemy::angleToPlayer() const {
    // Before the scene hands the player over, aim at the screen centre.
    const float px = playerRef != nullptr ? playerRef->x : static_cast<float>(GH::WIDTH / 2);
    const float py = playerRef != nullptr ? playerRef->y : static_cast<float>(GH::HEIGHT / 2);
    // The vertical difference is negated to match the velocities, which use minus sine: a player
    // straight above gives 90 degrees.
    return Tarn_atan2Deg(-(py - y), px - x);
}

// While Appearing, the enemy neither acts nor moves, and hits do not hurt it. The counter runs
// down while appearTime keeps the full length; n of 120 takes 120 updates, and 0 still takes one.
void Enemy::setAppearTime(int n) {
    state = Appearing;
    counter = n;
    appearTime = n;
}

void Enemy::setAttribute(int a) {
    attribute = a;
}

void Enemy::addDamageShow(int d) {
    // Each hit restarts the 30 frames, so a quick series on a boss adds up to a single number
    // shown after the last hit.
    damageShowTimer = 30;
    damageSum = clampToInt(static_cast<int64_t>(damageSum) + d);
}

// Percentages in 64 bits: hit points of a few million times 100 leave the
// int range.
int Enemy::hpPercent() const {
    const int64_t maxv = maxHp > 0 ? maxHp : 1;
    // The division drops the fraction, which decides the limits: of 1000 hit points, 310 is 31
    // percent and still shielded, while 309 counts as 30 and is not.
    return clampToInt(static_cast<int64_t>(hp) * 100 / maxv);
}

bool Enemy::isShielded() const {
    return isBoss() && hpPercent() > 30;
}
bool Enemy::isCritical() const {
    return hpPercent() <= 10;
}

void Enemy::showDamage(int value) {
    // Sixteen characters hold any 32-bit number with its sign, and the particle copies the text,
    // so a local buffer is enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    spawnMessage2(x, y, text, RED, static_cast<float>(value));
}

void Enemy::showPendingDamage() {
    showDamage(damageSum);
    damageSum = 0;
}

void Enemy::update() {
    if (hpBarDelay > 0) --hpBarDelay;
    if (damageShowTimer > 0) {
        --damageShowTimer;
        if (isBoss() && damageShowTimer == 0) showPendingDamage();
    }
    // The shown value waits until the delay after the last hit is over, then follows by 3 a frame
    // without passing the real one: from 100 to 95 it goes 97, 95.
    if (hpBarDelay == 0 && hp < shownHp) shownHp = std::max(shownHp - 3, hp);
    ++age;
    switch (state) {
        case Appearing:
            stepAppearing();
            break;
        case Active:
            act();
            move();
            break;
        case Blown:
            stepBlown();
            move();
            break;
        case Dying:
            stepDying();
            move();
            break;
        case Gliding:
            stepGliding();
            move();
            break;
        default:
            break;
    }
}

void Enemy::move() {
    const float w = static_cast<float>(GH::WIDTH);
    const float h = static_cast<float>(GH::HEIGHT);
    // The position is put back on the limit before the step, so an enemy past the edge turns round
    // once instead of flipping its speed every frame. The margin is the full width: one 40 wide is
    // held between 40 and the screen width minus 40.
    if (x < width) {
        x = width;
        vx = -vx;
    }
    if (y < height) {
        y = height;
        vy = -vy;
    }
    if (x > w - width) {
        x = w - width;
        vx = -vx;
    }
    if (y > h - height) {
        y = h - height;
        vy = -vy;
    }
    Token::move();
}

void Enemy::stepAppearing() {
    --counter;
    if (counter < 1) state = Active;
}

void Enemy::stepBlown() {
    // The throw ends when decay has brought the speed below 0.5: from speed 10 with a decay of 0.9
    // that takes 29 frames. A decay of 1 would never end it.
    vx *= decay;
    vy *= decay;
    const float s = Tarn_hypot(vx, vy);
    angle += s * 4;
    ++counter;
    if (s < 0.5f) {
        angle = 0;
        // Reset before the missile's destroy() below, so a missile that comes to rest is destroyed
        // with a multiplier of 1.
        multiplier = 1;
        vx = vy = 0;
        state = Active;
        counter = 0;
        // A missile dies when it comes to rest.
        if (kind == EnemyKind::Missile) destroy();
    }
}

void Enemy::stepDying() {
    stepDyingKind();
    --counter;
    if (counter < 1) destroy();
}

void Enemy::startDying() {
    // The kind's hook runs while the old state is still set, and the counter is written after it,
    // so the hook cannot change how long dying takes.
    startDyingKind();
    state = Dying;
    counter = GH::MAIN_SUICIDE_TIMER;
}

void Enemy::stepGliding() {
    // Slows towards the target: a timer of 120, 108, 97 puts the enemy at 0, 0.1 and about 0.19 of
    // the way. The integer division takes off at least 1 each frame, so the timer always reaches
    // 0.
    const float f = 1.0f - static_cast<float>(glideTimer) / 120.0f;
    x = (glideToX - glideFromX) * f + glideFromX;
    y = (glideToY - glideFromY) * f + glideFromY;
    glideTimer = glideTimer * 90 / 100;
    if (glideTimer < 1) state = Active;
}

void Enemy::setKnockVelocity(float a, float s) {
    vx = Tarn_cosDeg(a) * s;
    vy = -Tarn_sinDeg(a) * s;
}

// Does not react to the result: the caller has to handle hit points below 1.
void Enemy::damage(int n) {
    hp = clampToInt(static_cast<int64_t>(hp) - n);
}

// A normal enemy loses no hit points here, it is only thrown; a boss is pushed, stays Active and
// takes the damage. Appearing, dying and gliding enemies ignore the knock, so dying cannot be
// started twice.
void Enemy::knock(float a, float s, int dmg) {
    if (state == Blown) {
        if (GH::SHOT_DAMAGE_ENEMY) setKnockVelocity(a, s);
        return;
    }
    if (state != Active) return;
    setKnockVelocity(a, s);
    if (!isBoss()) {
        state = Blown;
        return;
    }
    hpBarDelay = 3;
    if (kind == EnemyKind::Hunter) dmg = std::min(dmg, 100);
    if (isShielded()) {
        showDamage(dmg);
        damage(dmg);
        // A knock cannot finish a shielded boss; it breaks the shield.
        if (hp < 1) hp = 1;
        // The shield is tested again after the damage: with 1000 hit points at most, a hit of 100
        // at 350 leaves 25 percent and breaks it.
        if (!isShielded()) {
            Tarn_playWAV("crash", 0, SoundChannel::Any);
            spawnBarrier(x, y);
        }
    } else {
        showDamage(dmg);
        damage(dmg);
        if (hp < 1) startDying();
    }
}

void Enemy::hitByReflection(float a, float s, int dmg) {
    if (state == Active || state == Blown) {
        addDamageShow(dmg);
        // Adds to the velocity where a knock replaces it, so several reflections push together.
        vx += Tarn_cosDeg(a) * s;
        vy += -Tarn_sinDeg(a) * s;
        // Must be read before damage(), since the shield depends on the hit points; comparing the
        // two plays the break only on the hit that crosses the limit.
        const bool wasShielded = isShielded();
        damage(dmg);
        if (hp < 1) {
            // Unlike a knock, a reflection can finish a boss through its shield. The boss keeps 1
            // hit point while dying, and a normal enemy is held at exactly 0.
            hp = 1;
            if (isBoss()) {
                startDying();
            } else {
                hp = 0;
            }
        }
        if (wasShielded && !isShielded()) {
            Tarn_playWAV("crash", 0, SoundChannel::Any);
            spawnBarrier(x, y);
        }
        hpBarDelay = 3;
    }
    // Runs outside the state test, so a hunter reacts even to a reflection that does it no damage.
    if (kind == EnemyKind::Hunter) reactToReflection();
}

void Enemy::destroy() {
    if (attribute == 1) Item::spawnBananas(x, y, 1);
    spawnDestroy(x, y, WHITE);
    // Sends the number towards the middle of the screen, away from the nearest edge.
    const float toCentre = Tarn_atan2Deg(-(static_cast<float>(GH::HEIGHT / 2) - y),
                                         static_cast<float>(GH::WIDTH / 2) - x);
    spawnNumber(x, y, toCentre, 5, static_cast<float>(score), static_cast<float>(multiplier));
    exists = false;
    if (!isBoss()) return;
    restartSound("destroy3", SoundChannel::Destruction);
    // update() will not run again to show the sum collected so far, so it is shown now.
    if (damageShowTimer > 0) {
        damageShowTimer = 0;
        showPendingDamage();
    }
    spawnDestroy2(x, y, WHITE);
    spawnCut(x, y, 0, 0, WHITE);
    spawnCut(x, y, 90, 0, WHITE);
    // This cannot recurse further: it destroys only normal enemies, and for those destroy() has
    // already returned above.
    destroyAllNormalEnemies();
    Bullet::convertAll();
}
