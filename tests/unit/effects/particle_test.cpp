// SPDX-License-Identifier: MIT
// Particles: what a spawn leaves in a reused pool element, the per-frame
// order (motion, life, move, off-screen test), and what each kind draws.
#include "game/effects/particle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tarn_text.h"
#include "tests/support/object_fixture.h"

namespace {

// Spawns particles into the shared particleManager pool, steps them with update() and reads back
// what draw() sends to the headless recorder. The usual path is that a spawn function or
// Particle::create fills a slot, only() or the returned pointer gives access to it, life is set by
// hand to reach a chosen frame, and drawOf() records that one draw. Expected alphas use integer
// division, so they are truncated. Where several kinds share the pool, a test clears it or
// searches by kind, because only() stops at the first live slot.
class ParticleTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        GH::ENEMY_BASE_DAMAGE = 10;
        GH::MAIN_RATIO_MAX = 32;
    }

    // Returns the first live slot in pool order and does not check that it is the only one. With
    // none live it records a failure and still returns slot 0, since a reference has to refer to
    // something; the test then goes on.
    static Particle& only() {
        for (Particle& p : *particleManager) {
            if (p.exists) return p;
        }
        ADD_FAILURE() << "no particle";
        return (*particleManager)[0];
    }

    // Draws one particle with a clean recording.
    static std::vector<headless::DrawCall> drawOf(Particle& p) {
        headless::setRecording(true);
        headless::clearRecords();
        p.draw();
        return headless::drawCalls();
    }

    // The characters of the glyphs drawn (blanks draw nothing).
    static std::string textOf(const std::vector<headless::DrawCall>& calls) {
        std::string s;
        for (const auto& c : calls) {
            if (c.kind == headless::DrawKind::Glyph) s += tarn::kFontTable[c.glyph];
        }
        return s;
    }
};

// Frees slot 0 by clearing exists and lets the next spawn take it again, so whatever the new kind
// does not set still shows the old value. Code that needs a known angle must set it after such a
// spawn.
TEST_F(ParticleTest, ReusedElementKeepsAngleValuesAndOrbitSpeed) {
    spawnNumber(100, 100, 0, 0, 3, 8);
    Particle& p = (*particleManager)[0];
    p.angle = 77;
    p.orbitSpeed = 5;
    p.exists = false;

    spawnFlare(50, 60, 10, 2);
    EXPECT_EQ(&p, &(*particleManager)[0]);
    EXPECT_EQ(p.kindCode, Particle::Kind::Flare);
    EXPECT_EQ(p.angle, 77);  // the flare does not set its rotation
    EXPECT_EQ(p.value1, 3);
    EXPECT_EQ(p.value2, 8);
    EXPECT_EQ(p.orbitSpeed, 5);
    EXPECT_EQ(p.life, 60);
    EXPECT_EQ(p.text, "");

    p.exists = false;
    spawnCut(50, 60, 30, 2, Colour{1, 2, 3});
    EXPECT_EQ(p.angle, 30);
    EXPECT_EQ(p.colour, (Colour{1, 2, 3}));
    EXPECT_NEAR(p.vx, Tarn_cosDeg(30) * 2, 1e-5);
    EXPECT_NEAR(p.vy, -Tarn_sinDeg(30) * 2, 1e-5);
}

TEST_F(ParticleTest, DestroyIntoANearlyFullPoolMakesTheStillOneAndTheFirstMovingOnes) {
    for (int i = 0; i < ParticleManager::capacity - 3; i++) spawnShotRing(300, 200);
    spawnDestroy(100, 100, Colour{255, 0, 0});
    EXPECT_EQ(particleManager->count(), ParticleManager::capacity);

    // The three slots left free are the last ones. The still particle is made first and takes the
    // lowest, which leaves two for the moving ones.
    Particle& still = (*particleManager)[ParticleManager::capacity - 3];
    EXPECT_EQ(still.kindCode, Particle::Kind::Destroy);
    EXPECT_EQ(still.width, 64);
    EXPECT_EQ(still.vx, 0);
    for (int i = 2; i >= 1; i--) {
        Particle& moving = (*particleManager)[ParticleManager::capacity - i];
        EXPECT_EQ(moving.kindCode, Particle::Kind::Destroy);
        EXPECT_GE(moving.width, 24);
        EXPECT_LT(moving.width, 48);
        EXPECT_EQ(moving.width, moving.height);
        const float speed = Tarn_hypot(moving.vx, moving.vy);
        EXPECT_GE(speed, 1.6f - 1e-4f);
        EXPECT_LE(speed, 12.7f + 1e-4f);
    }
}

TEST_F(ParticleTest, DestroyShrinksToOnePixelAndFlickersWhileFading) {
    Particle* p =
        Particle::create("destroy", 320, 240, 24, 24, 0, 0, 60, Colour{255, 255, 0}, "", 0, 0);
    ASSERT_NE(p, nullptr);
    // 24 - 23 = 1 pixel and life 60 - 23 = 37; the 24th update shows that the width stops there
    // and does not reach 0.
    for (int i = 0; i < 23; i++) p->update();
    EXPECT_EQ(p->width, 1);
    EXPECT_EQ(p->life, 37);
    p->update();
    EXPECT_EQ(p->width, 1);

    // Drawn at full alpha down to life 30, then Fade(255, 30) and a flicker
    // that skips two of every four frames.
    while (p->life > 30) p->update();
    auto calls = drawOf(*p);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].a, 255);
    EXPECT_EQ(calls[0].blend, BLEND_ADD);
    std::vector<int> drawnLives;
    while (p->life > 20) {
        p->update();
        calls = drawOf(*p);
        // The remainder of life by 4 decides: 29 and 28 leave 1 and 0 and are drawn, 27 and 26
        // leave 3 and 2 and are skipped. At life 29 the alpha is 29 * 255 / 30 = 246.
        if (!calls.empty()) {
            drawnLives.push_back(p->life);
            EXPECT_EQ(calls[0].a, p->life * 255 / 30);
        }
    }
    EXPECT_EQ(drawnLives, (std::vector<int>{29, 28, 25, 24, 21, 20}));
}

TEST_F(ParticleTest, UpdateMovesInTheLastFrameAndThenLeavesAtTheScreenEdge) {
    // The numbers after the position are width, height, angle, speed and life: one pixel a frame
    // upwards for two frames, so y ends at 98.
    Particle* p = Particle::create("message", 100, 100, 0, 0, 90, 1, 2, kNoColour, "a", 0, 0);
    ASSERT_NE(p, nullptr);
    p->update();
    EXPECT_TRUE(p->exists);
    p->update();  // life 0: ends, but still moves
    EXPECT_FALSE(p->exists);
    EXPECT_FLOAT_EQ(p->y, 98);

    // Size 0: out as soon as the centre crosses the edge, after the move.
    Particle* q = Particle::create("shot", 0.5f, 100, 0, 0, 180, 1, 60, kNoColour, "", 0, 0);
    ASSERT_NE(q, nullptr);
    // Angle 180 moves x from 0.5 to -0.5, and the edge ends the particle although 59 frames of
    // life are left.
    q->update();
    EXPECT_FALSE(q->exists);
    EXPECT_EQ(q->life, 59);
}

TEST_F(ParticleTest, KindMotions) {
    // destroy2 grows by 5; destroy3 circles clockwise at orbitSpeed.
    Particle* grow = Particle::create("destroy2", 320, 240, 92, 92, 0, 0, 60, kNoColour, "", 0, 0);
    grow->update();
    EXPECT_EQ(grow->width, 97);

    Particle* orbit =
        Particle::create("destroy3", 320, 240, 48, 48, 0, 32, 60, Colour{255, 255, 255}, "", 0, 0);
    orbit->angle = 90;
    orbit->orbitSpeed = 32;
    orbit->update();
    // The turn comes before the move: the position uses 82 degrees, which puts x at about 324.45,
    // while the old 90 would leave it at 320.
    EXPECT_EQ(orbit->angle, 82);
    EXPECT_EQ(orbit->width, 47);
    EXPECT_NEAR(orbit->x, 320 + Tarn_cosDeg(82) * 32, 1e-3);
    EXPECT_NEAR(orbit->y, 240 - Tarn_sinDeg(82) * 32, 1e-3);

    // message2: jumps, falls under 0.1, and its fall is cut each frame of
    // its last 19.
    spawnMessage2(320, 240, "12", Colour{255, 0, 0}, 10);
    Particle* m2 = nullptr;
    // The growing and the circling particle are still in the pool, so the new one is found by its
    // kind; only() could return one of them.
    for (Particle& p : *particleManager) {
        if (p.exists && p.kindCode == Particle::Kind::Message2) m2 = &p;
    }
    ASSERT_NE(m2, nullptr);
    EXPECT_FLOAT_EQ(m2->x, 320 - 16);
    EXPECT_FLOAT_EQ(m2->ay, 0.1f);
    while (m2->life > 19) m2->update();
    const float y0 = m2->y;
    m2->update();
    // The speed gathered so far is dropped before the 0.1 of this frame is added, so vy and the
    // step are both just 0.1.
    EXPECT_NEAR(m2->vy, 0.1f, 1e-6);
    EXPECT_NEAR(m2->y - y0, 0.1f, 1e-4);

    // number: acceleration and velocity both decay.
    Particle* num = Particle::create("number", 320, 240, 0, 0, 0, 10, 90, kNoColour, "", 0.4f, 0);
    num->update();
    // ax is cut first, 0.4 * 0.9 = 0.36, and the cut value is added to the slowed speed: 9.7 +
    // 0.36 = 10.06. With the uncut ax, vx would be 10.1.
    EXPECT_NEAR(num->ax, 0.36f, 1e-6);
    EXPECT_NEAR(num->vx, 10 * 0.97f + 0.36f, 1e-5);
}

TEST_F(ParticleTest, NumberCountsUpFadesInAndGrowsWithTheMultiplier) {
    spawnNumber(320, 240, 0, 0, 0, 8);
    Particle& p = only();
    p.ax = p.ay = 0;
    struct Case {
        int life;
        std::string text;
        int alpha;
    };
    // Life 68 is 22 frames after 90: 22 * 8 / 45 = 3.9 reads x3, and 22 * 255 / 45 gives alpha
    // 124. One frame later 23 * 8 / 45 = 4.09 reads x4. From life 45 on the count stands at x8 and
    // the alpha falls again, 44 * 255 / 45 = 249.
    for (const Case& c : {Case{90, "x1", 0}, Case{68, "x3", 124}, Case{67, "x4", 130},
                          Case{45, "x8", 255}, Case{44, "x8", 249}, Case{1, "x8", 5}}) {
        p.life = c.life;
        auto calls = drawOf(p);
        EXPECT_EQ(textOf(calls), c.text) << "life " << c.life;
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0].a, c.alpha) << "life " << c.life;
        EXPECT_EQ(calls[0].blend, BLEND_ALPHA);
    }

    p.value2 = 16;
    p.life = 30;
    auto calls = drawOf(p);
    EXPECT_EQ(textOf(calls), "x16");
    ASSERT_FALSE(calls.empty());
    EXPECT_FLOAT_EQ(calls[0].w, 0.75f * 32);
    EXPECT_EQ(calls[0].x, Tarn_truncInt(p.x - 0.75f * 32));
    EXPECT_EQ(calls[0].y, Tarn_truncInt(p.y - 0.75f * 48));
}

TEST_F(ParticleTest, DamageNumberReadsBaseDamageAsTen) {
    spawnMessage2(320, 240, "10", Colour{255, 0, 0}, 10);
    Particle& p = only();
    auto calls = drawOf(p);
    EXPECT_EQ(textOf(calls), "10");
    ASSERT_FALSE(calls.empty());
    // 10 * 1.6 / 320 + 0.4 = 0.45, so a glyph 32 pixels wide is drawn 14.4 wide; the 320 is the
    // base damage of 10 times the ratio limit of 32.
    EXPECT_FLOAT_EQ(calls[0].w, (10 * 1.6f / 320 + 0.4f) * 32);

    p.value1 = 0.9f;  // less than a tenth of the base damage
    EXPECT_TRUE(drawOf(p).empty());

    p.value1 = 100000;  // the scale stops at 2
    calls = drawOf(p);
    ASSERT_FALSE(calls.empty());
    EXPECT_FLOAT_EQ(calls[0].w, 2 * 32);

    // Settings that would divide by zero show nothing.
    p.value1 = 10;
    GH::ENEMY_BASE_DAMAGE = 0;
    EXPECT_TRUE(drawOf(p).empty());
    GH::ENEMY_BASE_DAMAGE = 10;
    GH::MAIN_RATIO_MAX = 0;
    EXPECT_TRUE(drawOf(p).empty());
}

TEST_F(ParticleTest, TimeTextIsCentredOnceRisesAndFades) {
    spawnMessage(100, 200, "+10", Colour{255, 255, 0});
    Particle& p = only();
    // Three characters of 16 pixels are 48 wide, so the text starts at 100 - 24 = 76. The draws
    // below stay at 76, which shows that draw() does not centre it a second time.
    EXPECT_FLOAT_EQ(p.x, 76);
    std::vector<int> alphas;
    for (int frame = 0; frame < 60; frame++) {
        // Drawing before updating makes index n hold life 60 - n: index 31 is life 29 with alpha
        // 246, and index 59 is life 1 with alpha 8.
        auto calls = drawOf(p);
        ASSERT_EQ(textOf(calls), "+10");
        EXPECT_EQ(calls[0].x, 76);
        EXPECT_EQ(calls[0].y, 200 - frame);
        alphas.push_back(calls[0].a);
        p.update();
    }
    EXPECT_FALSE(p.exists);
    EXPECT_EQ(alphas[30], 255);  // life 30
    EXPECT_EQ(alphas[31], 29 * 255 / 30);
    EXPECT_EQ(alphas[59], 255 / 30);
}

TEST_F(ParticleTest, ShotRingsKeepTheBlendModeAndEndOneByOne) {
    spawnShotRing(200, 200);
    Particle& p = only();
    // The rings keep the caller's blend mode, so the one set here has to show in the records;
    // trying ADD and then MUL rules out a fixed mode.
    Tarn_setBlend(BLEND_ADD);
    auto calls = drawOf(p);
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& c : calls) EXPECT_EQ(c.blend, BLEND_ADD);
    EXPECT_EQ(calls[0].w, 32);
    EXPECT_EQ(calls[0].a, 255);
    // The third ring counts 20 less than the particle's life: at life 60 it stands at 40, with
    // width 20 * 32 / 60 + 32 = 42 and alpha 170.
    EXPECT_EQ(calls[2].w, (60 - 40) * 32 / 60 + 32);
    EXPECT_EQ(calls[2].a, 40 * 255 / 60);

    Tarn_setBlend(BLEND_MUL);
    p.life = 15;
    calls = drawOf(p);
    // At life 15 the rings stand at 15, 5 and -5, so the third is gone; the second has alpha 5 *
    // 255 / 60 = 21.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].blend, BLEND_MUL);
    EXPECT_EQ(calls[1].a, 5 * 255 / 60);
}

TEST_F(ParticleTest, SparksBlinkAtTheEndOfTheirLife) {
    spawnReflectionSpark(200, 200);
    Particle& p = only();
    const std::pair<int, int> cases[] = {{17, 255}, {16, 255}, {15, 0}, {12, 0}, {11, 255},
                                         {8, 255},  {7, 0},    {4, 0},  {3, 255}};
    for (auto [life, alpha] : cases) {
        p.life = life;
        auto calls = drawOf(p);
        // A spark that has blinked off is still drawn, at alpha 0, unlike destroy, which makes no
        // draw call in its skipped frames.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].a, alpha) << "life " << life;
        EXPECT_EQ(calls[0].angle, life * 13);
        EXPECT_EQ(calls[0].g, 255);
        EXPECT_EQ(calls[0].lineWidth, 0);
    }
}

TEST_F(ParticleTest, BarrierSpawnsEightAndCircleGrowsWhileFading) {
    spawnBarrier(100, 100);
    EXPECT_EQ(particlesOfKind(Particle::Kind::Barrier), 8);
    particleManager->clear();

    spawnCircle(100, 100, Colour{255, 0, 0});
    Particle& c = only();
    c.update();
    auto calls = drawOf(c);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].w, 4);
    EXPECT_EQ(calls[0].lineWidth, 3);
    EXPECT_EQ(calls[0].a, 59 * 255 / 60);
}

TEST_F(ParticleTest, FlareAndCutTurnWithTheirLife) {
    spawnFlare(100, 100, 0, 0);
    Particle& f = only();
    // spawnFlare leaves the angle of its slot alone, so the test sets it. At life 20 the turn adds
    // 80 to it, and alpha is 2560 / 30 = 85.
    f.angle = 10;
    f.life = 20;
    auto calls = drawOf(f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].angle, 90);
    EXPECT_EQ(calls[0].a, 20 * 128 / 30);
    EXPECT_EQ(calls[0].srcW, 256);
    EXPECT_FLOAT_EQ(calls[0].w, 512);
}

TEST_F(ParticleTest, BlurFlattensAsItFades) {
    spawnBlur(100, 100, 64, 45);
    Particle& p = only();
    EXPECT_EQ(p.angle, 45);
    auto calls = drawOf(p);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0].w, 128 * 0.5f);  // sin 90: (1 - 1) * 2 + 0.5
    EXPECT_FLOAT_EQ(calls[0].h, 128 * 0.5f);
    p.life = 10;  // 10 * 90 / 64 = 14 degrees, integer
    calls = drawOf(p);
    // sin 14 is about 0.242, so the width has grown from 64 at the start to about 128 * 2.016 =
    // 258.
    const float s = Tarn_sinDeg(14);
    EXPECT_FLOAT_EQ(calls[0].w, 128 * ((1 - s) * 2 + 0.5f));
    EXPECT_EQ(calls[0].a, 40);
    EXPECT_EQ(calls[0].g, 255);
    EXPECT_EQ(calls[0].r, 0);
}

TEST_F(ParticleTest, AnUnknownKindIsAnInternalError) {
    Particle* p = Particle::create("sparkle", 1, 1, 0, 0, 0, 0, 10, kNoColour, "", 0, 0);
    ASSERT_NE(p, nullptr);
    p->update();  // moves like a plain particle
    EXPECT_THROW(p->draw(), TarnError);
}

TEST_F(ParticleTest, SpriteKindsDrawTheirCellInTheirColourAndBlend) {
    struct Case {
        Particle::Kind kind;
        const char* name;
        const char* key;
        int srcX, srcY, srcW, srcH;
        float scale;  // drawn size / cell size
        float angle;
        int r, g, b, a;
    };
    // Each made with width 64, angle 10 and life 20, in the colour (1, 2, 3).
    const Case cases[] = {
        {Particle::Kind::Destroy, "destroy", "effect", 0, 0, 128, 128, 0.5f, 0, 1, 2, 3,
         20 * 255 / 30},
        {Particle::Kind::Destroy3, "destroy3", "effect", 0, 0, 128, 128, 0.5f, 0, 1, 2, 3,
         20 * 255 / 30},
        {Particle::Kind::Destroy2, "destroy2", "effect", 128, 0, 128, 128, 0.5f, 0, 1, 2, 3,
         20 * 255 / 30},
        {Particle::Kind::Cut, "cut", "effect", 0, 128, 256, 128, 3, 10 + 80, 1, 2, 3,
         20 * 255 / 30},
        {Particle::Kind::Flare, "flare", "shot", 0, 0, 256, 256, 2, 10 + 80, 255, 255, 255,
         20 * 128 / 30},
    };
    for (const Case& c : cases) {
        particleManager->clear();
        // Life 20 is below 30, so the fade shows (alpha 170, or 85 for the flare), and it divides
        // by 4, a frame in which the flickering kinds are drawn.
        Particle* p =
            Particle::create(c.name, 320, 240, 64, 64, 0, 0, 20, Colour{1, 2, 3}, "", 0, 0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->kindCode, c.kind);
        p->angle = 10;
        Tarn_setBlend(BLEND_NONE);
        auto calls = drawOf(*p);
        ASSERT_EQ(calls.size(), 1u) << c.name;
        const auto& d = calls[0];
        EXPECT_EQ(d.key, c.key) << c.name;
        EXPECT_EQ(d.blend, BLEND_ADD) << c.name;
        EXPECT_EQ(d.srcX, c.srcX) << c.name;
        EXPECT_EQ(d.srcY, c.srcY) << c.name;
        EXPECT_EQ(d.srcW, c.srcW) << c.name;
        EXPECT_EQ(d.srcH, c.srcH) << c.name;
        EXPECT_FLOAT_EQ(d.w, c.srcW * c.scale) << c.name;
        EXPECT_FLOAT_EQ(d.angle, c.angle) << c.name;
        EXPECT_EQ(d.r, c.r) << c.name;
        EXPECT_EQ(d.g, c.g) << c.name;
        EXPECT_EQ(d.b, c.b) << c.name;
        EXPECT_EQ(d.a, c.a) << c.name;
        // Centred on the particle.
        EXPECT_FLOAT_EQ(d.x + d.w / 2, 320) << c.name;
    }

    // Only destroy and destroy3 flicker; destroy2 is drawn every frame.
    for (const char* name : {"destroy", "destroy3", "destroy2"}) {
        particleManager->clear();
        Particle* p = Particle::create(name, 320, 240, 64, 64, 0, 0, 22, Colour{1, 2, 3}, "", 0, 0);
        const bool flickers = std::string(name) != "destroy2";
        // Life 22 leaves 2 when divided by 4, a skipped frame, so an empty record means that the
        // kind flickers.
        EXPECT_EQ(drawOf(*p).empty(), flickers) << name;
    }

    // Barrier: a magenta triangle that shrinks with its life.
    particleManager->clear();
    spawnBarrier(100, 100);
    Particle& b = only();
    b.life = 20;
    auto calls = drawOf(b);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, headless::DrawKind::Triangle);
    EXPECT_FLOAT_EQ(calls[0].w, 26);
    EXPECT_FLOAT_EQ(calls[0].angle, 80);
    EXPECT_EQ(calls[0].r, 255);
    EXPECT_EQ(calls[0].g, 0);
    EXPECT_EQ(calls[0].b, 255);
    EXPECT_EQ(calls[0].lineWidth, 0);
    EXPECT_EQ(calls[0].blend, BLEND_ADD);
}

}  // namespace
