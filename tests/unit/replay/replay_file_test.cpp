// SPDX-License-Identifier: MIT
// The replay file: what is written reads back the same, and every kind of
// damage is refused with its own message.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/replay/replayfile.h"
#include "platform/tarn_error.h"

namespace {

using replay::Replay;

TarnInputSample sample(int x, int y, uint16_t buttons) {
    TarnInputSample s;
    s.x = x;
    s.y = y;
    s.buttons = buttons;
    return s;
}

Replay smallRun() {
    Replay r;
    r.header.difficulty = 2;
    r.header.clearTimeRecord = true;
    r.header.seed[0] = 0xdeadbeef;
    r.header.seed[3] = 7;
    r.header.stageHash = 0x0123456789abcdefull;
    r.header.settingsHash = 42;
    r.header.carried = {-5, 0, 2147483647};
    r.header.start = sample(320, 240, TARN_SAMPLE_MOUSE_LEFT);
    r.header.startPrevButtons = 0;
    for (int i = 0; i < 300; ++i) {
        const uint16_t b = (i / 7) % 3 == 0 ? TARN_SAMPLE_KEY_Z | TARN_SAMPLE_JOY_2 : 0;
        r.samples.push_back(sample(320 + (i / 10) * 3, 240 - (i / 25), b));
    }
    return r;
}

void expectSame(const Replay& a, const Replay& b) {
    EXPECT_EQ(a.header.format, b.header.format);
    EXPECT_EQ(a.header.gameVersion, b.header.gameVersion);
    EXPECT_EQ(a.header.difficulty, b.header.difficulty);
    EXPECT_EQ(a.header.clearTimeRecord, b.header.clearTimeRecord);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a.header.seed[i], b.header.seed[i]);
    EXPECT_EQ(a.header.stageHash, b.header.stageHash);
    EXPECT_EQ(a.header.settingsHash, b.header.settingsHash);
    EXPECT_EQ(a.header.carried, b.header.carried);
    EXPECT_EQ(a.header.start.x, b.header.start.x);
    EXPECT_EQ(a.header.start.y, b.header.start.y);
    EXPECT_EQ(a.header.start.buttons, b.header.start.buttons);
    EXPECT_EQ(a.header.startPrevButtons, b.header.startPrevButtons);
    ASSERT_EQ(a.samples.size(), b.samples.size());
    for (std::size_t i = 0; i < a.samples.size(); ++i) {
        ASSERT_EQ(a.samples[i].x, b.samples[i].x) << "sample " << i;
        ASSERT_EQ(a.samples[i].y, b.samples[i].y) << "sample " << i;
        ASSERT_EQ(a.samples[i].buttons, b.samples[i].buttons) << "sample " << i;
    }
}

TEST(ReplayFile, EveryKindOfInputReadsBackTheSame) {
    struct Case {
        const char* name;
        std::vector<TarnInputSample> samples;
    };
    std::vector<TarnInputSample> jumps;
    for (int i = 0; i < 200; ++i) {
        jumps.push_back(sample((i * 7919) % 700 - 30, (i * 104729) % 530 - 25,
                               static_cast<uint16_t>((i * 37) & TARN_SAMPLE_ALL)));
    }
    const std::vector<Case> cases = {
        {"no samples", {}},
        {"one long rest", std::vector<TarnInputSample>(5000, sample(320, 240, 0))},
        {"the start itself", {sample(320, 240, TARN_SAMPLE_MOUSE_LEFT)}},
        {"jumps, off screen and every button", jumps},
        {"the pointer's range", {sample(-32768, 32767, 0), sample(32767, -32768, TARN_SAMPLE_ALL)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay r = smallRun();
        r.samples = c.samples;
        expectSame(replay::decode(replay::encode(r)), r);
    }
    const Replay r = smallRun();
    expectSame(replay::decode(replay::encode(r)), r);
}

TEST(ReplayFile, RestingAndSteadyInputIsSmall) {
    // Three minutes of a pointer that moves every other frame and a button
    // pushed twice a second.
    Replay r = smallRun();
    r.samples.clear();
    for (int i = 0; i < 180 * 60; ++i) {
        r.samples.push_back(sample(100 + (i / 2) % 400, 300, i % 30 < 2 ? 1 : 0));
    }
    EXPECT_LT(replay::encode(r).size(), 24000u);
    EXPECT_LT(replay::encode(smallRun()).size(), 300u);
}

TEST(ReplayFile, DamageIsRefusedWithItsReason) {
    const std::string good = replay::encode(smallRun());
    auto setU32 = [](std::string& s, std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    // Offsets of the fixed header with the version "1.0.0" (5 bytes).
    const std::size_t versionAt = 11, difficultyAt = versionAt + 5;
    const std::size_t carriedAt = difficultyAt + 2 + 16 + 16;
    const std::size_t countAt = carriedAt + 1 + 4 * 3 + 8;
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", [](std::string& s) { s.clear(); }, "not a replay file"},
        {"other magic", [](std::string& s) { s[0] = 'X'; }, "not a replay file"},
        {"a newer format", [](std::string& s) { s[8] = 2; }, "format 2 is not 1"},
        {"a control byte in the version", [&](std::string& s) { s[versionAt] = 1; }, "not text"},
        {"difficulty 9", [&](std::string& s) { s[difficultyAt] = 9; }, "unknown difficulty 9"},
        {"unknown flags", [&](std::string& s) { s[difficultyAt + 1] = 2; }, "unknown flags"},
        {"too many carried values", [&](std::string& s) { s[carriedAt] = 65; }, "too many carried"},
        {"cut off", [](std::string& s) { s.resize(s.size() - 3); }, "length does not match"},
        {"a byte more", [](std::string& s) { s.push_back('\0'); }, "length does not match"},
        {"a flipped input byte", [](std::string& s) { s[s.size() - 2] ^= 0x10; }, "checksum"},
        {"more samples than kept",
         [&](std::string& s) { setU32(s, countAt, replay::kMaxSamples + 1); }, "too many"},
        {"fewer samples than said", [&](std::string& s) { setU32(s, countAt, 301); },
         "fewer samples"},
        {"more samples than said", [&](std::string& s) { setU32(s, countAt, 299); },
         "more samples"},
        {"far too large", [](std::string& s) { s.resize(replay::kMaxFileBytes + 1); }, "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        c.damage(bytes);
        try {
            replay::decode(bytes);
            ADD_FAILURE() << "accepted";
        } catch (const TarnError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("replay: ", 0), 0u) << e.what();
        }
    }
}

TEST(ReplayFile, AHeaderOfAnotherGameIsNamed) {
    replay::Header h = smallRun().header;
    EXPECT_EQ(replay::mismatch(h, h.stageHash, h.settingsHash), "");
    EXPECT_EQ(replay::mismatch(h, h.stageHash + 1, h.settingsHash), "REPLAY OF ANOTHER STAGE");
    EXPECT_EQ(replay::mismatch(h, h.stageHash, h.settingsHash + 1), "REPLAY WITH OTHER SETTINGS");
    h.gameVersion = "0.9";
    EXPECT_EQ(replay::mismatch(h, h.stageHash, h.settingsHash), "REPLAY OF VERSION 0.9");
}

}  // namespace
