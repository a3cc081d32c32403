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

// Builds replays in memory, encodes them and checks that decoding either returns the same run or
// refuses the bytes with a TarnError. One small run is the base: the round-trip tests swap its
// samples, the damage tests alter its encoded bytes, and the last test compares its header with
// the hashes of another game. Byte positions and sample counts in the damage cases depend on how
// that run is built, so the two must change together.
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
    // Covers a negative value, zero and the largest int. The number of values matters too: the
    // damage test counts on exactly three when it works out its offsets.
    r.header.carried = {-5, 0, 2147483647};
    r.header.start = sample(320, 240, TARN_SAMPLE_MOUSE_LEFT);
    r.header.startPrevButtons = 0;
    // The 300 samples are relied on below, where 301 and 299 are written as false counts. Buttons
    // are held for 7 frames and released for 14, and the pointer rests between small moves, so
    // runs of equal input occur as well as changes.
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
    // The sizes must match before the loop indexes both lists. A failed ASSERT leaves only this
    // helper; the calling test goes on with its next case.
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
    // x falls between -30 and 669 and y between -25 and 504, so some positions lie outside a 640 x
    // 480 picture on each side. The factors make consecutive positions far apart.
    for (int i = 0; i < 200; ++i) {
        jumps.push_back(sample((i * 7919) % 700 - 30, (i * 104729) % 530 - 25,
                               static_cast<uint16_t>((i * 37) & TARN_SAMPLE_ALL)));
    }
    // The last case goes from one end of the 16-bit range to the other, so the step between its
    // samples is 65535, more than a 16-bit difference can hold. The third repeats the header's
    // start sample, so nothing changes in its only frame.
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
    // 10800 samples in under 24000 bytes leaves a little over two bytes for each, header included.
    EXPECT_LT(replay::encode(r).size(), 24000u);
    EXPECT_LT(replay::encode(smallRun()).size(), 300u);
}

TEST(ReplayFile, DamageIsRefusedWithItsReason) {
    const std::string good = replay::encode(smallRun());
    // Stores the value lowest byte first, the order the file uses for its sample count.
    auto setU32 = [](std::string& s, std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    // Offsets of the fixed header with the version "1.0.0" (5 bytes).
    const std::size_t versionAt = 8 + 2 + 8 + 1, difficultyAt = versionAt + 5;
    // Counting from the front: 8 bytes of magic, 2 of format, 8 of checksum and the version's
    // length byte put the version at 19 and the difficulty at 24. Difficulty and flags, the seed
    // and the two hashes put the carried count at 58.
    const std::size_t carriedAt = difficultyAt + 2 + 16 + 16;
    // One count byte, three 4-byte values and 8 bytes for the start input lead to 79. A version
    // text of another length or another number of carried values would shift this.
    const std::size_t countAt = carriedAt + 1 + 4 * 3 + 8;
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* reason;
        // Sealed again after the damage, as if made so on purpose: the check
        // behind the checksum must refuse it on its own.
        bool sealed;
    };
    // The unsealed cases also fix the order of the checks: size, magic and format are reported
    // although the checksum is wrong as well, so they must be tested before it. Everything behind
    // the checksum needs a sealed case, or the checksum message would hide it.
    const std::vector<Case> cases = {
        {"empty", [](std::string& s) { s.clear(); }, "not a replay file", false},
        {"other magic", [](std::string& s) { s[0] = 'X'; }, "not a replay file", false},
        {"a newer format", [](std::string& s) { s[8] = 3; }, "format 3 is not 2", false},
        {"the format before the whole-file checksum", [](std::string& s) { s[8] = 1; },
         "format 1 is not 2", false},
        {"a flipped checksum byte", [](std::string& s) { s[12] ^= 0x01; }, "checksum", false},
        {"a flipped input byte", [](std::string& s) { s[s.size() - 2] ^= 0x10; }, "checksum",
         false},
        {"cut off", [](std::string& s) { s.resize(s.size() - 3); }, "checksum", false},
        {"a control byte in the version", [&](std::string& s) { s[versionAt] = 1; }, "not text",
         true},
        {"difficulty 9", [&](std::string& s) { s[difficultyAt] = 9; }, "unknown difficulty 9",
         true},
        {"unknown flags", [&](std::string& s) { s[difficultyAt + 1] = 2; }, "unknown flags", true},
        {"too many carried values", [&](std::string& s) { s[carriedAt] = 65; }, "too many carried",
         true},
        {"cut off and sealed", [](std::string& s) { s.resize(s.size() - 3); },
         "length does not match", true},
        {"a byte more and sealed", [](std::string& s) { s.push_back('\0'); },
         "length does not match", true},
        {"more samples than kept",
         [&](std::string& s) { setU32(s, countAt, replay::kMaxSamples + 1); }, "too many", true},
        {"fewer samples than said", [&](std::string& s) { setU32(s, countAt, 301); },
         "fewer samples", true},
        {"more samples than said", [&](std::string& s) { setU32(s, countAt, 299); }, "more samples",
         true},
        {"far too large", [](std::string& s) { s.resize(replay::kMaxFileBytes + 1); }, "too large",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        c.damage(bytes);
        // Must come after the damage, since the checksum has to match the altered bytes.
        if (c.sealed) replay::sealChecksum(bytes);
        try {
            replay::decode(bytes);
            ADD_FAILURE() << "accepted";
        } catch (const TarnError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            // rfind with position 0 can match only at the very start, so this checks the prefix.
            EXPECT_EQ(std::string(e.what()).rfind("replay: ", 0), 0u) << e.what();
        }
    }
}

// A bit flipped anywhere, header fields as much as input, never plays a
// different run without a word.
TEST(ReplayFile, EverySingleBitFlipIsRefused) {
    const std::string good = replay::encode(smallRun());
    int accepted = 0;
    for (std::size_t at = 0; at < good.size(); ++at) {
        // The small run encodes to under 300 bytes, so trying all eight bits of each byte stays
        // below 2400 decodes.
        for (int bit = 0; bit < 8; ++bit) {
            std::string bytes = good;
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
            try {
                replay::decode(bytes);
                // Only the first three accepted flips are reported by position, while the count
                // goes on for the check at the end.
                if (accepted++ < 3) ADD_FAILURE() << "byte " << at << " bit " << bit << " accepted";
            } catch (const TarnError&) {
            }
        }
    }
    EXPECT_EQ(accepted, 0);
}

TEST(ReplayFile, AHeaderOfAnotherGameIsNamed) {
    replay::Header h = smallRun().header;
    // An empty text means the header fits. It also shows that the version a new header carries is
    // the accepted one, because smallRun() never sets it.
    EXPECT_EQ(replay::mismatch(h, h.stageHash, h.settingsHash), "");
    EXPECT_EQ(replay::mismatch(h, h.stageHash + 1, h.settingsHash), "REPLAY OF ANOTHER STAGE");
    EXPECT_EQ(replay::mismatch(h, h.stageHash, h.settingsHash + 1), "REPLAY WITH OTHER SETTINGS");
    // Both hashes match here, so the version alone causes the refusal, and the text names the
    // replay's version.
    h.gameVersion = "0.9";
    EXPECT_EQ(replay::mismatch(h, h.stageHash, h.settingsHash), "REPLAY OF VERSION 0.9");
}

}  // namespace
