// SPDX-License-Identifier: MIT
// The enemy kinds: each kind's movement and attack pattern, the boss logic
// of each stage rank, the death sequences of the big kinds and kind 15's
// answer to reflection hits.
//
// Integer and float divisions are both used on purpose below: the spins
// square an int counter and divide in integers, the speeds divide in floats.
#include <cstdint>
#include <string>

#include "game/effects/particle.h"
#include "game/effects/sound.h"
#include "game/enemies/enemy.h"
#include "game/objects/bullet.h"
#include "game/world/pools.h"
#include "platform/tarn2.h"
#include "settings/sysinfo.h"

namespace {

// Moves enemies and fires their attacks, one pattern step per call of act. act picks the method
// for the kind, which advances counter and shoots or spawns at set counts; for a boss, bossLogic
// then times its summons by the same counter. Many patterns multiply the velocity by 0.95 each
// step, so a burst of speed becomes a short slide. When a big kind dies, startDyingKind sets its
// first motion and stepDyingKind plays the sequence, reading counter as a countdown. Summoned
// kinds need hit points set beforehand, or spawnEnemy raises an error.
constexpr Colour WHITE{255, 255, 255};
constexpr Colour DEATH_RED{255, 64, 64};

// Random(lo, hi) for ranges that settings can make empty (a tiny screen, a
// huge enemy): the low end instead of the generator's -1.
int randomIn(int lo, int hi) {
    return hi > lo ? Tarn_random(lo, hi) : lo;
}

void playDeathTick() {
    restartSound("destroy1", SoundChannel::ReflectionHit);
}

}  // namespace

void Enemy::setVelocity(float a, float s) {
    vx = Tarn_cosDeg(a) * s;
    // Screen y grows downwards, so the sine is negated and 90 degrees points up. Code that
    // recovers an angle from a velocity must negate vy in the same way.
    vy = -Tarn_sinDeg(a) * s;
}

// Moves at a right angle to the line to the player, to a randomly chosen side. Under the callers'
// 0.95 drag a speed of 8 adds up to at most 8 / 0.05 = 160 pixels.
void Enemy::sidestep(float s) {
    const float d = Tarn_random(0, 2) == 0 ? 90.0f : -90.0f;
    setVelocity(angleToPlayer() + d, s);
}

void Enemy::turnToPlayer(float rate) {
    const float t = angleToPlayer();
    const float d = t - angle;
    if (Tarn_abs(d) < 3) {
        angle = t;
        return;
    }
    // Takes the short way round: angle 350 and target 10 differ by 340, so angle becomes -10, and
    // a rate of 0.1 moves it to -8. One turn is enough only while angle is within a turn and a
    // half of the target; actKind5 ensures this by facing the player before it steers.
    if (Tarn_abs(d) > 180) {
        if (angle > t) {
            angle -= 360;
        } else {
            angle += 360;
        }
    }
    angle = angle * (1 - rate) + t * rate;
}

// Tops kind k up to n with appearing enemies at random places. The count is taken once: with n 3
// and one alive, it makes two attempts, and a full pool simply leaves fewer.
void Enemy::keepCount(int k, int n) {
    // c grows even when the pool is full, so the loop always ends.
    for (int c = countEnemiesOfKind(k); c < n; ++c) {
        // x is drawn before y: the order of arguments is the compiler's.
        const int px = randomIn(32, GH::WIDTH - 32);
        const int py = randomIn(32, GH::HEIGHT - 32);
        spawnAppearingEnemy(k, static_cast<float>(px), static_cast<float>(py), 0, 0);
    }
}

void Enemy::act() {
    switch (kind) {
        case EnemyKind::Drifter:
            actKind1();
            break;
        case EnemyKind::Turret:
            actKind2();
            break;
        case EnemyKind::Missile:
            actKind3();
            break;
        case EnemyKind::Dasher:
            actKind4();
            break;
        case EnemyKind::HomingSpinner:
            actKind5();
            break;
        case EnemyKind::Mine:
            actKind6();
            break;
        case EnemyKind::Hunter:
            actKind15();
            break;
        case EnemyKind::Gunship:
            kind16Pattern();
            break;
        case EnemyKind::Carrier:
            actKind17();
            break;
        case EnemyKind::Lancer:
            actKind18();
            break;
        default:
            break;
    }
    // A pattern may have destroyed its own enemy (the mine).
    if (exists && isBoss()) bossLogic();
}

// Kind 1, the drifter.
void Enemy::actKind1() {
    ++counter;
    if (rank < 1) {
        vx *= 0.95f;
        vy *= 0.95f;
        return;
    }
    // Fires once, on exactly count 20, and no drag follows at this rank, so the enemy keeps
    // drifting through the screen centre in a straight line.
    if (counter != 20) return;
    const int cx = GH::WIDTH / 2;
    const int cy = GH::HEIGHT / 2;
    // Clamped so that an absurd rank cannot overflow the range.
    const int64_t base64 = 50 + 20 * (static_cast<int64_t>(rank) - 1);
    const int base = base64 > 1000000 ? 1000000 : static_cast<int>(base64);
    const float a = Tarn_atan2Deg(-(static_cast<float>(cy) - y), static_cast<float>(cx) - x);
    setVelocity(a, static_cast<float>(Tarn_random(base, base + 10)) / 100.0f);
}

// Kind 2, the turret.
void Enemy::actKind2() {
    vx *= 0.95f;
    vy *= 0.95f;
    const int t = counter + 1;
    counter = t;
    if (t > 540) {
        // The spin slows down here as r falls from 179. At count 720 r is 180 and 180 * 180 / 10 =
        // 3240 is nine whole turns, so the sprite ends upright as the counter wraps to 0.
        const int r = 180 - t % 180;
        angle = static_cast<float>(r * r / 10);
        counter = t % 720;
    } else if (t > 360) {
        // Two counter steps per frame in this phase.
        counter += 1;
        const int u = counter;
        const int r = u % 180;
        angle = static_cast<float>(r * r / 10);
        if (u == 540) Bullet::fireRing(x, y, 3, 8, 0);
    } else if (t % 120 == 0) {
        Bullet::fireFan(x, y, 1, 3, -5, 5);
    }
}

// Kind 3, the missile.
void Enemy::actKind3() {
    angle = Tarn_atan2Deg(-vy, vx);
    const float d = speed - Tarn_hypot(vx, vy);
    // Only speeds up, never brakes: each step adds a tenth of the missing speed along the heading,
    // so speed 3 with 1 reached gains 0.2. Within 0.2 of the goal it coasts.
    if (d > 0.2f) {
        vx += Tarn_cosDeg(angle) * d * 0.1f;
        vy += -Tarn_sinDeg(angle) * d * 0.1f;
    }
}

// Kind 4, the dasher.
void Enemy::actKind4() {
    vx *= 0.95f;
    vy *= 0.95f;
    ++counter;
    const int t = counter;
    // After a dash the counter is negative, and the enemy just slides and waits until it passes 0.
    if (t <= 0) return;
    const int64_t sq = static_cast<int64_t>(t) * t;
    if (rank == 1) {
        angle = static_cast<float>(sq / 10);
        const int r = t % 180;
        // The aim is locked 20 frames before the dash, so a player who keeps moving can leave the
        // line.
        if (r == 160) aimAngle = angleToPlayer();
        if (r == 0) {
            setVelocity(aimAngle, 8);
            counter = -Tarn_random(100, 120);
        }
    } else {
        angle = static_cast<float>(sq / 5);
        const int r = t % 90;
        if (r == 80) aimAngle = angleToPlayer();
        if (r == 0) {
            // At count 90 the spin formula gives 8100 / 5 = 1620, four and a half turns, which
            // would leave the sprite upside down; the other branch ends on nine whole turns and
            // needs no reset.
            angle = 0;
            setVelocity(aimAngle, 7);
            counter = -Tarn_random(50, 60);
        }
    }
}

// Kind 5, the homing spinner.
void Enemy::actKind5() {
    ++counter;
    const int t = counter;
    const float s = Tarn_hypot(vx, vy);
    if (t < 100) {
        angle += 18;
        vx *= 0.95f;
        vy *= 0.95f;
        if (t == 99) angle = angleToPlayer();
    } else if (t < 340) {
        // Turns the velocity to the current heading while keeping the speed s measured above. The
        // new heading from turnToPlayer therefore takes effect on the next step, which gives a
        // wide curve.
        vx = Tarn_cosDeg(angle) * s;
        vy = -Tarn_sinDeg(angle) * s;
        turnToPlayer(static_cast<float>(Tarn_random(8, 12)) / 1000.0f);
        if (s < 2) {
            vx += Tarn_cosDeg(angle) * 0.1f;
            vy += -Tarn_sinDeg(angle) * 0.1f;
        }
    } else if (t < 580) {
        // Steering stops for the last 240 counts: the enemy flies straight on until the counter
        // restarts the cycle.
        angle = Tarn_atan2Deg(-vy, vx);
        if (t == 579) counter = 0;
    }
}

// Kind 6, the mine.
void Enemy::actKind6() {
    // The counter moves on at the end, so the first Active frame sees 0.
    const int t = counter;
    if (t < 270) {
        vx *= 0.97f;
        vy *= 0.97f;
        if (rank == 2) {
            const int r = t % 135;
            angle += static_cast<float>((135 - r) / 6);
            if (r == 0) aimAngle = angleToPlayer();
            // Five shots per window, all along the angle stored at its start. The second window
            // opens at 135, which is no multiple of 6, so its shots fall on 138, 144, 150, 156 and
            // 162.
            if (r < 30 && t % 6 == 0) Bullet::create(x, y, aimAngle, 2, 0, 0);
        } else {
            const int r = t % 90;
            angle += static_cast<float>((90 - r) / 4);
            if (r == 0) aimAngle = angleToPlayer();
            if (r < 30 && t % 6 == 0) Bullet::create(x, y, aimAngle, 2, 0, 0);
        }
    } else if (t == 270) {
        angle += static_cast<float>((90 - t % 90) / 4);
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(45 * i);
            Bullet::fireAimed(x + Tarn_cosDeg(a) * 40, y - Tarn_sinDeg(a) * 40, 3);
        }
        // The first cycle passes this point with cycles 0; the second fires its eight bullets and
        // then removes the mine.
        if (cycles >= 1) destroy();
    } else if (t < 360) {
        angle += static_cast<float>((90 - t % 90) / 4);
    } else {
        // The increment below turns -1 into 0, so the next cycle opens on count 0 and takes its
        // aim there.
        counter = -1;
        cycles += 1;
    }
    counter += 1;
}

// Kind 15, the hunter.
void Enemy::actKind15() {
    vx *= 0.95f;
    vy *= 0.95f;
    ++counter;
    const int t = counter;
    if (t < 40) {
        if (t == 0) sidestep(8);
        if (t % 5 == 0) {
            // Each missile is faster than the one before, 1.1 at count 5 up to 3.5 at count 35, so
            // the later ones close up on the earlier. A full pool just drops the launch.
            spawnEnemy(EnemyKind::Missile, x, y, angleToPlayer(),
                       static_cast<float>(t) * 0.4f / 5.0f + 0.7f);
        }
    } else if (t < 360) {
        if (t % 200 == 0) sidestep(8);
    } else if (t < 400) {
        if (t == 360) sidestep(8);
        const int u = t - 360;
        if (u % 5 == 0) {
            spawnEnemy(EnemyKind::Missile, x, y, angleToPlayer(),
                       static_cast<float>(u) * 0.4f / 5.0f + 0.7f);
        }
    } else if (t < 760) {
        if (t % 200 == 0) sidestep(8);
    } else if (t < 1120) {
        if (t % 4 == 0) {
            // Four arms a quarter turn apart, moving on 4 degrees per burst, draw a rotating cross
            // of bullets over 360 counts.
            const float p = static_cast<float>(t % 360);
            for (int i = 0; i < 4; ++i) Bullet::create(x, y, p + 90.0f * i, 2, 0, 0);
        }
    } else if (t < 1480) {
        if (t % 200 == 0) sidestep(8);
    } else if (t < 1540) {
        if (t == 1480) spawnEnemy(EnemyKind::Mine, x, y, angleToPlayer() - 90, 8);
        if (t == 1500) spawnEnemy(EnemyKind::Mine, x, y, angleToPlayer() - 180, 8);
        if (t == 1520) spawnEnemy(EnemyKind::Mine, x, y, angleToPlayer() + 90, 8);
    } else {
        counter = 0;
    }
}

// Kind 16, the gunship.
void Enemy::kind16Pattern() {
    vx *= 0.95f;
    vy *= 0.95f;
    ++counter;
    const int t = counter;
    if (t % 130 == 0) Bullet::fireFan(x, y, 1.2f, 5, -45, 45);
    if (t % 200 == 0) sidestep(8);
    // Two drifters per check, one sent into the upper half circle and one into the lower. With two
    // normal enemies left it still adds both.
    if (t % 60 == 0 && countNormalEnemies() < 3) {
        spawnEnemy(EnemyKind::Drifter, x, y, static_cast<float>(Tarn_random(0, 179)), 10);
        spawnEnemy(EnemyKind::Drifter, x, y, static_cast<float>(Tarn_random(180, 359)), 10);
    }
}

// One missile with a line of eight bullets behind it.
void Enemy::fireVolley(float a) {
    spawnEnemy(EnemyKind::Missile, x, y, a, 3);
    // Speeds run from 1.4 to 2.8, all below the missile's 3, so the bullets string out behind it
    // as they fly.
    for (int k = 0; k < 8; ++k) Bullet::create(x, y, a, 1.4f + 0.2f * k, 0, 0);
}

// Kind 17, the carrier.
void Enemy::actKind17() {
    vx *= 0.95f;
    vy *= 0.95f;
    ++counter;
    const int t = counter;
    if (t == 200 || t == 440) sidestep(8);
    if (t == 360) {
        const float base = angleToPlayer() - 30;
        if (isShielded()) {
            // Shielded, the volleys go at -30, 0 and +30 degrees from the player. Without the
            // shield, eight cover the full circle from -7.5 degrees in steps of 45.
            for (int j = 0; j < 3; ++j) fireVolley(base + 30.0f * j);
        } else {
            for (int j = 0; j < 8; ++j) fireVolley(base + 45.0f * j + 22.5f);
        }
    }
    if (t == 520) spawnEnemy(EnemyKind::Mine, x, y, angleToPlayer() - 90, 8);
    if (t == 540) spawnEnemy(EnemyKind::Mine, x, y, angleToPlayer() - 180, 8);
    if (t == 560) {
        spawnEnemy(EnemyKind::Mine, x, y, angleToPlayer() + 90, 8);
        counter = 0;
    }
}

// Kind 18, the lancer.
void Enemy::actKind18() {
    vx *= 0.95f;
    vy *= 0.95f;
    ++counter;
    const int t = counter;
    if (t % 200 == 0) sidestep(8);
    if (t % 360 == 0) {
        const float a = angleToPlayer();
        spawnEnemy(EnemyKind::Missile, x, y, a, 3);
        for (int i = 1; i <= 7; ++i) {
            // Speed falls from 7 / 3 beside the missile to 1 / 3 at 70 degrees out, so the bullets
            // form a wedge with its tip towards the player.
            const float s = static_cast<float>(8 - i) / 3.0f;
            Bullet::create(x, y, a + 10.0f * i, s, 0, 0);
            Bullet::create(x, y, a - 10.0f * i, s, 0, 0);
        }
    }
}

// Runs after the pattern step, so it sees the counter as the pattern left it
// (a cycle that just restarted at 0 counts as a multiple of everything).
void Enemy::bossLogic() {
    switch (rank) {
        case 0:
            if (countNormalEnemies() == 0) {
                const float aim = angleToPlayer();
                spawnEnemy(EnemyKind::Drifter, x, y, aim + 90, 10);
                spawnEnemy(EnemyKind::Drifter, x, y, aim - 90, 10);
                if (isShielded()) {
                    if (Tarn_random(0, 2) == 0) {
                        Bullet::fireRing(x, y, 1.2f, 32, 0);
                    } else {
                        Bullet::fireFan(x, y, 1.5f, 7, -60, 60);
                    }
                } else {
                    Bullet::fireRing(x, y, 1.8f, 8, 0);
                    Bullet::fireRing(x, y, 1.2f, 8, 0);
                    Bullet::fireRing(x, y, 0.6f, 8, 0);
                }
            }
            break;
        case 1:
            if (counter % 200 == 0) keepCount(EnemyKind::Turret, 1);
            if (counter % 160 == 0) keepCount(EnemyKind::Dasher, 3);
            // With the shield gone the top-up runs on every step instead of at set counts, so a
            // destroyed helper is replaced almost at once.
            if (!isShielded()) {
                keepCount(EnemyKind::Turret, 4);
                keepCount(EnemyKind::Dasher, 5);
            }
            break;
        case 2:
            if (counter % 240 == 0) keepCount(EnemyKind::Turret, 1);
            if (counter % 200 == 0) keepCount(EnemyKind::HomingSpinner, 1);
            if (counter % 160 == 0) keepCount(EnemyKind::Dasher, 3);
            if (!isShielded()) {
                keepCount(EnemyKind::Dasher, 4);
                keepCount(EnemyKind::HomingSpinner, 3);
            }
            break;
        default:
            // A boss fight with a rank that has no boss logic would run
            // silently without summons: say so instead.
            throw TarnError("act: no boss logic for rank " + std::to_string(rank));
    }
}

void Enemy::startDyingKind() {
    switch (kind) {
        case EnemyKind::Hunter: {
            const float a = Tarn_atan2Deg(-(static_cast<float>(GH::HEIGHT / 2) - y),
                                          static_cast<float>(GH::WIDTH / 2) - x);
            setVelocity(a, 10);
            break;
        }
        case EnemyKind::Gunship:
        case EnemyKind::Carrier:
            vx = vy = 0;
            break;
        case EnemyKind::Lancer:
            // Keeps the direction of travel but raises the speed to 20; stepDyingKind applies no
            // drag to this kind.
            setVelocity(Tarn_atan2Deg(-vy, vx), 20);
            break;
        default:
            break;
    }
}

void Enemy::stepDyingKind() {
    const int c = counter;
    switch (kind) {
        case EnemyKind::Hunter: {
            vx *= 0.97f;
            vy *= 0.97f;
            angle += 10;
            const int r = Tarn_truncInt(angle);
            for (int i = 0; i < 8; ++i) {
                const float a = static_cast<float>(r + 45 * i);
                Particle* p =
                    Particle::create("destroy3", x, y, 48, 48, a, 32, 60, WHITE, "", 0, 0);
                // create returns null when it has no particle to give, and the burst then just has
                // fewer rays.
                if (p != nullptr) {
                    p->angle = a;
                    p->orbitSpeed = 32;
                }
            }
            if (c % 3 == 0) playDeathTick();
            break;
        }
        case EnemyKind::Gunship:
            // A shake that calms down as the countdown runs out.
            x += static_cast<float>(Tarn_random(-c, c));
            y += static_cast<float>(Tarn_random(-c, c));
            spawnDestroy(x, y, DEATH_RED);
            if (c % 3 == 0) playDeathTick();
            break;
        case EnemyKind::Carrier:
            angle += 20;
            // The push turns 20 degrees per step, so 18 pushes cancel out and the wreck reels in
            // loops instead of gaining speed without limit.
            vx += Tarn_cosDeg(angle) * 4;
            vy += -Tarn_sinDeg(angle) * 4;
            if (c % 3 == 0) {
                // The angle is drawn before the speed.
                const int cutAngle = Tarn_random(0, 359);
                const int cutSpeed = Tarn_random(10, 20);
                spawnCut(x, y, static_cast<float>(cutAngle), static_cast<float>(cutSpeed),
                         DEATH_RED);
                playDeathTick();
            }
            break;
        case EnemyKind::Lancer:
            angle += 20;
            spawnDestroy(x, y, DEATH_RED);
            if (c % 3 == 0) playDeathTick();
            break;
        default:
            break;
    }
}

void Enemy::reactToReflection() {
    float a = static_cast<float>(Tarn_random(0, 359));
    for (int i = 0; i < 16; ++i) {
        // Sixteen steps of 22.5 degrees make a full circle while the speed climbs from 0.7 to 6.7,
        // so the missiles spread as a spiral.
        spawnEnemy(EnemyKind::Missile, x, y, a, 0.7f + 0.4f * i);
        a += 22.5f;
    }
    const int64_t lag = static_cast<int64_t>(shownHp) - hp;
    // Gliding needs the shield and at least 1000 points of damage not yet shown: shownHp 5000 with
    // hp 3900 qualifies, 4100 does not. The missiles above are launched either way.
    if (!isShielded() || lag < 1000) return;
    glideFromX = x;
    glideFromY = y;
    const int cx = GH::WIDTH / 2;
    const int cy = GH::HEIGHT / 2;
    const int m = Tarn_truncInt(width);
    // The diagonally opposite quadrant, never closer than m to its edges.
    int tx, ty;
    if (x < cx) {
        // With WIDTH 640 and width 48, an enemy at x 100 gets a target between 320 and 592.
        tx = randomIn(cx, 2 * cx - m);
    } else {
        tx = randomIn(m, cx);
    }
    if (y < cy) {
        ty = randomIn(cy, 2 * cy - m);
    } else {
        ty = randomIn(m, cy);
    }
    glideToX = static_cast<float>(tx);
    glideToY = static_cast<float>(ty);
    glideTimer = 120;
    // From here isActive and isHittable are both false, until the state changes again.
    state = Gliding;
}
