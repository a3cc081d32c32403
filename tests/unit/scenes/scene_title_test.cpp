// SPDX-License-Identifier: MIT
// The title scene on the headless platform: first start, the typed title and
// its jingle, the menu's hover and records, medals, image sets, followers, the
// pictures and the start of a stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/scenes/scenetitle.h"
#include "game/world/stagestate.h"
#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "tests/support/bmp_image.h"
#include "tests/support/drawn_text.h"
#include "tests/support/game_folder.h"

namespace {

using runner::GameFolder;
using runner::HeadlessRunner;

constexpr uint8_t kLeft = TARN_MOUSE_LEFT;
constexpr uint8_t kRight = TARN_MOUSE_RIGHT;

// The text of a save.dat with the given grades, one "KEY = value" to a line. Times are in frames
// at 60 a second: 215999 is one frame short of an hour, 3600 is one minute. Only NORMAL gets a
// different time and a score above 0, so its row can be told from the others.
std::string recordsWithGrades(int easy, int normal, int hard, int hell, bool hellClear) {
    return "EASY = 215999\nNORMAL = 3600\nHARD = 215999\nHELL = 215999\n"
           "EASY_SCORE = 0\nNORMAL_SCORE = 1234\nHARD_SCORE = 0\nHELL_SCORE = 0\n"
           "HELL_CLEAR = " +
           std::string(hellClear ? "true" : "false") + "\nEASY_GRADE = " + std::to_string(easy) +
           "\nNORMAL_GRADE = " + std::to_string(normal) + "\nHARD_GRADE = " + std::to_string(hard) +
           "\nHELL_GRADE = " + std::to_string(hell) + "\n";
}

// The keys of the sounds recorded since the last clearRecords(), in order and with repeats kept.
// The "halt" entries are left out, so a test can compare the list with the sounds it expects to
// start.
std::vector<std::string> soundKeys() {
    std::vector<std::string> keys;
    for (const auto& c : headless::soundCalls()) {
        if (c.key != "halt") keys.push_back(c.key);
    }
    return keys;
}

TEST(SceneTitle, FirstStartShowsDefaultRecordsAndNothingUnlocked) {
    GameFolder folder("title_first");
    HeadlessRunner run(folder, 11);
    SceneTitle& t = run.title();
    EXPECT_TRUE(folder.exists("save.dat"));
    EXPECT_EQ(headless::currentMusic(), "resource/sound/99.ogg");
    EXPECT_FALSE(t.canChangeImages);
    for (int d = 1; d <= 4; ++d) EXPECT_EQ(t.medals[d], -1);
    // medals is indexed by difficulty + 1: entries 1 to 4 stand for EASY to HELL, and -1 means no
    // medal. Entry 0 belongs to no difficulty and is 1 even in a new folder.
    EXPECT_EQ(t.medals[0], 1);

    // y = 100 lies above the menu's bands, so this click leaves the opening without moving the
    // choice.
    run.click(320, 100, kLeft);
    headless::setRecording(true);
    headless::clearRecords();
    run.setMouse(320, 420);  // the STAFF band, locked
    run.frame();
    EXPECT_EQ(t.choice, EASY);
    // The default time is one frame short of an hour: the 59 frames left after 59:59 give 59 *
    // 1000 / 60 = 983 milliseconds.
    EXPECT_TRUE(runner::wasDrawn("EASY   59:59:983 000000000"));
    EXPECT_TRUE(runner::wasDrawn("HELL   59:59:983 000000000"));
    EXPECT_TRUE(runner::wasDrawn("TUTORIAL"));
    EXPECT_FALSE(runner::wasDrawn("STAFF"));
    for (const auto& c : headless::drawCalls()) {
        EXPECT_NE(c.key, "enemy");  // no followers
        EXPECT_FALSE(c.key == "tutorial" && c.srcY == 0) << "medal";
        EXPECT_FALSE(c.key == "tutorial" && c.srcY == 22) << "image-set hint";
    }
}

TEST(SceneTitle, JingleTicksOncePerTypedLetterAndRingsOnTheLast) {
    GameFolder folder("title_jingle");
    HeadlessRunner run(folder, 12);
    headless::setRecording(true);
    headless::clearRecords();
    std::vector<std::pair<int, std::string>> ticks;
    for (int i = 0; i < 200; ++i) {
        // Read before the frame runs, so each sound is paired with the counter value its frame
        // started from.
        const int counter = run.title().counter;
        const std::size_t before = headless::soundCalls().size();
        run.frame();
        for (std::size_t k = before; k < headless::soundCalls().size(); ++k) {
            ticks.emplace_back(counter, headless::soundCalls()[k].key);
        }
    }
    // One character is typed every 10 frames, from counter 1 on. "RUNELLE DRIVE 2" has 15
    // characters; numbers 7 and 13 are the spaces and stay silent, and number 14, the "2", plays
    // "kin" at counter 141. The 200 frames above therefore cover the whole jingle.
    std::vector<std::pair<int, std::string>> expected;
    for (int k = 0; k < 15; ++k) {
        if (k == 7 || k == 13) continue;
        expected.emplace_back(10 * k + 1, k == 14 ? "kin" : "title");
    }
    EXPECT_EQ(ticks, expected);
    // Then the whole title stands with its shadow.
    headless::clearRecords();
    run.frame();
    EXPECT_TRUE(runner::wasDrawn("RUNELLE DRIVE 2"));
}

TEST(SceneTitle, HoverClicksOncePerChangeAndTheStartCanBeSkipped) {
    GameFolder folder("title_hover");
    // Skipping the countdown enters the stage, so HARD needs a script. This one yields for ever
    // and does not end by itself.
    folder.writeStage(HARD, "LIMIT(60)\nwhile true do coroutine.yield() end\n");
    HeadlessRunner run(folder, 13);
    SceneTitle& t = run.title();
    run.click(320, 100, kLeft);
    headless::setRecording(true);
    headless::clearRecords();
    // The values sit at the edges of the bands: 200 to 239 is the tutorial row (-1) and EASY
    // begins at 240. At 199 and at the locked 450 the former choice stays. From EASY the list
    // makes six changes; the repeated 330 makes none and so must not click.
    const struct {
        int y, choice;
    } bands[] = {{199, EASY}, {200, -1},   {239, -1},   {240, EASY}, {300, NORMAL},
                 {330, HARD}, {330, HARD}, {399, HELL}, {450, HELL}, {330, HARD}};
    int changes = 0;
    int last = EASY;
    for (const auto& b : bands) {
        run.setMouse(320, b.y);
        run.frame();
        EXPECT_EQ(t.choice, b.choice) << b.y;
        changes += t.choice != last ? 1 : 0;
        last = t.choice;
    }
    const auto keys = soundKeys();  // the title keeps typing its jingle here
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "click"), changes);

    run.click(320, 330, kLeft);
    ASSERT_EQ(t.state, SceneTitle::Starting);
    EXPECT_EQ(difficulty, HARD);
    EXPECT_EQ(t.frame, 90);
    run.click(320, 330, kLeft);  // skips the countdown
    EXPECT_EQ(run.currentScene(), 1);
}

TEST(SceneTitle, GoodGradeOnOneDifficultyUnlocksItsImageSetAndFollower) {
    GameFolder folder("title_unlock");
    folder.writeFile("save.dat", recordsWithGrades(1, 4, 2, 0, false));
    HeadlessRunner run(folder, 14);
    SceneTitle& t = run.title();
    // The grades written above map to medals as 1 to 2, 2 to 1 and 4 to 0; grade 0 gives no medal,
    // -1.
    EXPECT_EQ(t.medals[1], 2);
    EXPECT_EQ(t.medals[2], 0);
    EXPECT_EQ(t.medals[3], 1);
    EXPECT_EQ(t.medals[4], -1);
    EXPECT_TRUE(t.canChangeImages);

    run.click(320, 100, kLeft);
    headless::setRecording(true);
    std::vector<int> sets;
    for (int i = 0; i < 4; ++i) {
        headless::clearRecords();
        run.click(320, 250, kRight);
        sets.push_back(imageSet);
        EXPECT_EQ(soundKeys(), std::vector<std::string>{"kin"});
    }
    // Only NORMAL's medal 0 unlocks a set, number 2 (difficulty + 1). The right click steps over
    // the locked sets 1, 3 and 4, so it goes back and forth between 2 and the default 0.
    EXPECT_EQ(sets, (std::vector<int>{2, 0, 2, 0}));

    headless::clearRecords();
    run.frame();
    int followers = 0;
    int medals = 0;
    for (const auto& c : headless::drawCalls()) {
        if (c.key == "enemy") {
            followers += 1;
            EXPECT_EQ(c.srcX, 128);  // the second cell: NORMAL's figure
            EXPECT_EQ(c.srcY, 0);
        }
        if (c.key == "tutorial" && c.srcY == 0) medals += 1;
    }
    EXPECT_EQ(followers, 1);
    // Row r of the loop shows difficulty r - 1's medal: EASY, NORMAL and HARD
    // have one; HELL's would need the STAFF row.
    EXPECT_EQ(medals, 3);
    EXPECT_TRUE(runner::wasDrawn("NORMAL 01:00:000 000001234"));
    EXPECT_TRUE(runner::wasDrawn("HOUSE"));
}

TEST(SceneTitle, ImageSetLabelsEndBeforeTheBlinkingIcon) {
    // The icon's art as drawn: its leftmost opaque column in either frame of
    // the generated tutorial sheet, at the drawn position and scale.
    const bmp_image::Image sheet = bmp_image::readResource("image/tutorial.bmp");
    ASSERT_TRUE(sheet.ok) << sheet.error;
    GameFolder folder("title_labels");
    folder.writeFile("save.dat", recordsWithGrades(1, 1, 1, 1, true));
    HeadlessRunner run(folder, 15);
    SceneTitle& t = run.title();
    // Set by hand, so that the drawing does not depend on which records unlock a set.
    t.canChangeImages = true;
    headless::setRecording(true);
    std::vector<std::string> labels;
    for (int set = 0; set < 5; ++set) {
        SCOPED_TRACE(set);
        imageSet = set;
        for (int frame = 0; frame < 60; frame += 30) {
            t.frame = frame;
            headless::clearRecords();
            t.drawImageSetInfo();
            float iconLeft = 1e9f, labelRight = -1;
            for (const auto& c : headless::drawCalls()) {
                if (c.kind == headless::DrawKind::Glyph)
                    labelRight = std::max(labelRight, c.x + c.w);
                if (c.key != "tutorial") continue;
                // Turns columns of the sheet into screen pixels: a 32 pixel cell drawn 64 wide has
                // scale 2, so its column 5 lands at c.x + 10.
                const float scale = c.w / static_cast<float>(c.srcW);
                for (int x = 0; x < c.srcW; ++x)
                    for (int y = 0; y < c.srcH; ++y)
                        if (!(sheet.at(c.srcX + x, c.srcY + y) == bmp_image::kMagenta))
                            iconLeft = std::min(iconLeft, c.x + x * scale);
            }
            // The start values -1 and 1e9 would satisfy the comparison below by themselves, so a
            // label or an icon that was not drawn has to fail here.
            ASSERT_GT(labelRight, 0);
            ASSERT_LT(iconLeft, 640);
            EXPECT_LT(labelRight, iconLeft);
        }
        const auto texts = runner::drawnTexts();
        ASSERT_EQ(texts.size(), 1u);
        labels.push_back(texts[0].text);
    }
    // std::unique only compares neighbours, hence the sort. It returns end() when no two sets
    // share a label.
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(std::unique(labels.begin(), labels.end()), labels.end());
}

TEST(SceneTitle, TutorialPictureHidesASpinningRingAtOneSpot) {
    GameFolder folder("title_tutorial");
    HeadlessRunner run(folder, 15);
    SceneTitle& t = run.title();
    run.click(320, 100, kLeft);
    run.setMouse(320, 210);
    run.frame();
    ASSERT_EQ(t.choice, -1);
    run.click(320, 210, kLeft);
    ASSERT_EQ(t.state, SceneTitle::Tutorial);

    run.setMouse(91, 192);
    run.frames(2);
    EXPECT_EQ(t.hoverTimer, 0);
    run.setMouse(90, 197);
    run.frame();
    headless::setRecording(true);
    headless::clearRecords();
    run.frame();
    // Being on the spot sets the timer again each frame, so it is still near its full 60 after two
    // frames. The position (91, 192) tried before is just outside and left it at 0.
    EXPECT_GE(t.hoverTimer, 59);
    int rings = 0;
    for (const auto& text : runner::drawnTexts()) rings += text.text == "10" ? 1 : 0;
    EXPECT_EQ(rings, 8);
    // It lasts a second once the pointer has left the spot.
    run.setMouse(300, 300);
    run.frames(60);
    headless::clearRecords();
    run.frame();
    EXPECT_EQ(t.hoverTimer, 0);
    for (const auto& text : runner::drawnTexts()) EXPECT_NE(text.text, "10");

    run.click(300, 300, kLeft);
    EXPECT_EQ(t.state, SceneTitle::Menu);
}

}  // namespace
