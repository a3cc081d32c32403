// SPDX-License-Identifier: MIT
// Recording and watching through the real scenes on the headless platform:
// recording changes nothing, a watched run plays exactly as it was played,
// the kept files follow the best and the last run, a watched run never
// writes the records, and a replay of another stage is refused.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "game/enemies/enemy.h"
#include "game/replay/replay.h"
#include "game/scenes/savedata.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/scenes/scenetitle.h"
#include "game/world/stagestate.h"
#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "settings/configparser.h"
#include "settings/sysinfo.h"
#include "tests/support/drawn_text.h"
#include "tests/support/game_folder.h"
#include "tests/support/replay_runs.h"
#include "tests/support/stage_play.h"
#include "tools/stagecheck/autopilot.h"

namespace {

using runner::GameFolder;
using runner::HeadlessRunner;

constexpr uint8_t kLeft = TARN_MOUSE_LEFT;
constexpr uint8_t kRight = TARN_MOUSE_RIGHT;
// Clears about three seconds after its start.
constexpr const char* kShortStage =
    "LIMIT(60)\nfor i = 1, 180 do coroutine.yield() end\nEND()\ncoroutine.yield()\n";

int menuRowY(int row) {
    return 220 + 40 * (row + 1) - 10;
}

void toMenu(HeadlessRunner& run) {
    run.click(320, 100, kLeft);
    ASSERT_EQ(run.title().state, SceneTitle::Menu);
}

// Menu -> EASY -> the stage; warps `warps` times while it runs (and runs
// duringPlay once it plays), then clicks through the clear and the result
// back to the title.
void playShortStage(HeadlessRunner& run, int warps, const std::function<void()>& duringPlay = {}) {
    run.setMouse(320, menuRowY(EASY));
    run.frame();
    run.click(320, menuRowY(EASY), kLeft);
    ASSERT_TRUE(run.runUntil([&] { return run.currentScene() == 1; }, 100));
    SceneMain& m = run.main();
    ASSERT_TRUE(run.runUntil([&] { return m.state == SceneMain::Play; }, 40));
    if (duringPlay) duringPlay();
    for (int i = 0; i < warps; ++i) run.click(200 + 10 * i, 150 + 5 * i, kRight);
    ASSERT_TRUE(run.runUntil([&] { return m.state == SceneMain::ClearShown; }, 600));
    ASSERT_TRUE(run.runUntil([&] { return m.timer == 0; }, 100));
    run.click(300, 240, kLeft);
    ASSERT_EQ(m.state, SceneMain::ResultFade);
    ASSERT_TRUE(run.runUntil([&] { return m.state == SceneMain::Result && m.timer == 0; }, 300));
    run.click(300, 240, kLeft);
    ASSERT_EQ(run.currentScene(), 0);
}

std::string readAll(const std::filesystem::path& p) {
    std::error_code ec;
    if (!std::filesystem::exists(p, ec)) return "";
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ReplaySession, RecordingChangesNoFrameOfPlay) {
    auto play = [](bool recording) {
        replay::setRecordingEnabled(recording);
        GameFolder folder("rec_onoff");
        runner::installShippedStages(folder);
        HeadlessRunner run(folder, 77);
        headless::setLatchedPointer(true);
        runner::Autopilot pilot(run);
        difficulty = HARD;
        goToGame();
        std::vector<runner::WorldDigest> digests;
        for (int frame = 1; frame <= 1200; ++frame) {
            pilot.step();
            run.frame();
            if (frame % 30 == 0) digests.push_back(runner::digestWorld(frame));
        }
        replay::endStage();
        replay::setRecordingEnabled(true);
        return digests;
    };
    const auto off = play(false);
    const auto off2 = play(false);
    EXPECT_EQ(runner::firstDifference(off, off2), "");
    const auto on = play(true);
    EXPECT_EQ(runner::firstDifference(off, on), "");
    EXPECT_EQ(replay::lastRun().samples.size(), 1200u);
}

TEST(ReplaySession, AWatchedRunPlaysEveryFrameAsItWasPlayed) {
    const runner::RecordedRun recorded = runner::recordShippedStage(NORMAL, 5, 2400);
    ASSERT_GT(recorded.digests.size(), 30u);
    const runner::RecordedRun watched = runner::playBack(recorded.run);
    EXPECT_EQ(runner::firstDifference(recorded.digests, watched.digests), "");
    EXPECT_EQ(watched.totalScore, recorded.totalScore);
    // The same after a HELL stage left its pools and stage values behind.
    EXPECT_EQ(
        runner::firstDifference(recorded.digests, runner::playBack(recorded.run, HELL).digests),
        "");
    // A changed input is found, at the first digest after it.
    replay::Replay changed = recorded.run;
    for (std::size_t i = 700; i < 760; ++i) changed.samples[i].x += 40;
    const std::string diff =
        runner::firstDifference(recorded.digests, runner::playBack(changed).digests);
    EXPECT_EQ(diff.rfind("frame 720: ", 0), 0u) << diff;
}

TEST(ReplaySession, KeepsTheBestAndTheLastRunAndWatchingWritesNothing) {
    GameFolder folder("rec_kept");
    folder.writeStage(EASY, kShortStage);
    HeadlessRunner run(folder, 3);
    const std::filesystem::path best = folder.root() / "replays/easy.rpl";
    const std::filesystem::path last = folder.root() / "replays/easy-last.rpl";

    toMenu(run);
    playShortStage(run, 0);
    const std::string firstBest = readAll(best);
    ASSERT_FALSE(firstBest.empty());
    EXPECT_EQ(readAll(last), firstBest);
    const int firstScore = run.title().saveData->getInt("EASY_SCORE");

    // Twelve warps cost a thousand points: the last run changes, the best stays.
    toMenu(run);
    playShortStage(run, 12);
    EXPECT_EQ(readAll(best), firstBest);
    EXPECT_NE(readAll(last), firstBest);
    EXPECT_EQ(run.title().saveData->getInt("EASY_SCORE"), firstScore);

    // R on the EASY row watches the best run: same score, nothing saved, and
    // back to the menu when its input ends.
    const std::string save = readAll(folder.root() / "save.dat");
    toMenu(run);
    run.setMouse(320, menuRowY(EASY));
    run.frame();
    headless::setKey(TARN_KEY_R, true);
    run.frame();
    headless::setKey(TARN_KEY_R, false);
    run.frame();
    ASSERT_EQ(run.currentScene(), 1);
    EXPECT_TRUE(replay::watching());
    headless::setRecording(true);
    run.frames(60);
    EXPECT_TRUE(runner::wasDrawn("REPLAY"));
    headless::setRecording(false);
    SceneMain& m = run.main();
    int watchedScore = -1;
    ASSERT_TRUE(run.runUntil(
        [&] {
            if (m.state == SceneMain::Result) watchedScore = m.totalScore;
            return run.currentScene() == 0;
        },
        2000));
    EXPECT_EQ(watchedScore, firstScore);
    EXPECT_EQ(run.title().state, SceneTitle::Menu);
    EXPECT_FALSE(replay::watching());
    EXPECT_EQ(readAll(folder.root() / "save.dat"), save);
    EXPECT_EQ(readAll(best), firstBest);

    // Pad button 3 watches too; holding fire for a second leaves early.
    headless::setJoystick(4);
    run.frame();
    headless::setJoyButton(3, true);
    run.frame();
    headless::setJoyButton(3, false);
    run.frames(30);
    ASSERT_EQ(run.currentScene(), 1);
    run.setButtons(kLeft);
    ASSERT_TRUE(run.runUntil([&] { return run.currentScene() == 0; }, 70));
    run.setButtons(0);
    EXPECT_EQ(readAll(folder.root() / "save.dat"), save);

    // R on the row, and the title says why it plays nothing.
    auto expectRefusal = [&](const char* why) {
        headless::setRecording(true);
        headless::setKey(TARN_KEY_R, true);
        run.frame();
        headless::setKey(TARN_KEY_R, false);
        run.frame();
        EXPECT_EQ(run.currentScene(), 0);
        EXPECT_TRUE(runner::wasDrawn(why)) << why;
        headless::setRecording(false);
    };
    // A changed stage script refuses the replay with a word on the title.
    folder.writeStage(EASY, std::string(kShortStage) + "-- retuned\n");
    run.frames(2);
    expectRefusal("REPLAY OF ANOTHER STAGE");

    // Without a kept run for the difficulty there is nothing to watch.
    run.setMouse(320, menuRowY(HARD));
    run.frame();
    expectRefusal("NO REPLAY YET");
}

// R on the difficulty row under the pointer.
void pressWatch(HeadlessRunner& run) {
    headless::setKey(TARN_KEY_R, true);
    run.frame();
    headless::setKey(TARN_KEY_R, false);
    run.frame();
}

// Two copies in one folder: B saves a better EASY score while A plays; A's
// slower, lower clear leaves save.dat at B's score, and easy.rpl must stay
// the run of that score, not become A's.
TEST(ReplaySession, TheKeptReplayStaysBesideTheRecordItBelongsTo) {
    GameFolder folder("rec_two_copies");
    folder.writeStage(EASY, kShortStage);
    HeadlessRunner run(folder, 3);
    const std::string theirs = "the run of the other copy";
    toMenu(run);
    playShortStage(run, 12, [&] {
        ConfigParser other;
        loadOrCreateRecords(other, (folder.root() / "save.dat").string());
        recordScore(other, EASY, 67000, 0);
        folder.writeFile("replays/easy.rpl", theirs);
    });
    EXPECT_EQ(run.title().saveData->getInt("EASY_SCORE"), 67000);
    EXPECT_EQ(folder.readFile("replays/easy.rpl"), theirs);
    // The last run is this copy's own, whatever its score.
    EXPECT_NE(folder.readFile("replays/easy-last.rpl"), "");
}

// Links planted in replays/ are replaced, never followed, and a replays/
// that is a link to another folder gets nothing: the game's files are
// written by the rules of run.log.
TEST(ReplaySession, LinksInTheReplayFolderAreNeverFollowed) {
    namespace fs = std::filesystem;
    GameFolder folder("rec_links");
    folder.writeStage(EASY, kShortStage);
    const fs::path outside = folder.root() / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "victim.txt") << "precious";
    fs::create_directories(folder.root() / "replays");
    fs::create_symlink(outside / "victim.txt", folder.root() / "replays/easy-last.rpl");
    fs::create_symlink(outside / "nothing-yet", folder.root() / "replays/easy.rpl");
    HeadlessRunner run(folder, 3);
    toMenu(run);
    playShortStage(run, 0);
    EXPECT_EQ(folder.readFile("outside/victim.txt"), "precious");
    EXPECT_FALSE(fs::exists(outside / "nothing-yet"));
    for (const char* name : {"replays/easy-last.rpl", "replays/easy.rpl"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fs::is_symlink(folder.root() / name));
        EXPECT_NO_THROW(replay::readFile((folder.root() / name).string()));
    }

    // The whole folder a link to another: refused, nothing lands there.
    fs::remove_all(folder.root() / "replays");
    fs::create_symlink(outside, folder.root() / "replays");
    toMenu(run);
    playShortStage(run, 0);
    EXPECT_EQ(run.title().saveData->getInt("EASY_SCORE") > 0, true);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(outside))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"victim.txt"});
}

// The values a replay carries from earlier stages are data from outside:
// one out of its host function's range is refused before anything plays,
// and a watched run, however it ends, leaves the game its own values.
TEST(ReplaySession, AWatchedRunLeavesTheGameItsOwnValues) {
    GameFolder folder("rec_carried");
    folder.writeStage(EASY, kShortStage);
    HeadlessRunner run(folder, 3);
    toMenu(run);
    playShortStage(run, 0);
    const std::string best = (folder.root() / "replays/easy.rpl").string();
    const replay::Replay recorded = replay::readFile(best);
    ASSERT_EQ(recorded.header.carried.size(), 7u + ENEMY_KIND_TABLE_SIZE);

    auto keptWith = [&](std::size_t index, int32_t value) {
        replay::Replay r = recorded;
        r.header.carried[index] = value;
        std::ofstream(best, std::ios::binary | std::ios::trunc) << replay::encode(r);
    };
    const int ownReflect = GH::MAIN_REFLECT_TIMER;
    const int ownAttack = GH::MAIN_ATTACK_TIMER;
    const int ownHp = getKindHitPoints(1);
    toMenu(run);
    run.setMouse(320, menuRowY(EASY));
    run.frame();
    struct Poison {
        std::size_t index;
        int32_t value;
    };
    for (const Poison p : {Poison{5, INT_MAX}, Poison{6, 0}, Poison{0, -1}, Poison{2, INT_MIN},
                           Poison{4, INT_MIN}}) {
        SCOPED_TRACE(p.index);
        keptWith(p.index, p.value);
        headless::setRecording(true);
        pressWatch(run);
        EXPECT_EQ(run.currentScene(), 0);
        EXPECT_TRUE(runner::wasDrawn("REPLAY FILE DAMAGED"));
        headless::setRecording(false);
        EXPECT_EQ(GH::MAIN_REFLECT_TIMER, ownReflect);
        EXPECT_EQ(GH::MAIN_ATTACK_TIMER, ownAttack);
    }

    // In range, but not the game's: watched, then left early, or to its end.
    replay::Replay other = recorded;
    other.header.carried[5] = 599;
    other.header.carried[7 + 1] = 12345;
    std::ofstream(best, std::ios::binary | std::ios::trunc) << replay::encode(other);
    for (const bool leaveEarly : {true, false}) {
        SCOPED_TRACE(leaveEarly ? "left early" : "watched to its end");
        pressWatch(run);
        ASSERT_TRUE(replay::watching());
        EXPECT_EQ(GH::MAIN_REFLECT_TIMER, 599);
        if (leaveEarly) run.setButtons(kLeft);
        ASSERT_TRUE(run.runUntil(
            [&] {
                if (!leaveEarly && run.currentScene() == 1 && run.main().state == SceneMain::Result)
                    run.setButtons(run.main().timer == 0 ? kLeft : 0);
                return run.currentScene() == 0;
            },
            2000));
        run.setButtons(0);
        run.frames(2);
        EXPECT_EQ(GH::MAIN_REFLECT_TIMER, ownReflect);
        EXPECT_EQ(getKindHitPoints(1), ownHp);
    }
}

// A full disk (here a file size limit) at a clear: the game plays on, the
// result screen says the records were not saved, and they are written as
// soon as a save can write them.
TEST(ReplaySession, AClearOnAFullDiskKeepsItsRecordForTheNextSave) {
    GameFolder folder("rec_full_disk");
    folder.writeStage(EASY, kShortStage);
    HeadlessRunner run(folder, 3);
    const std::string save = (folder.root() / "save.dat").string();
    const std::string before = folder.readFile("save.dat");
    toMenu(run);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    bool said = false;
    playShortStage(run, 0, [&] {
        const rlimit full{16, old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        headless::setRecording(true);
        SceneMain& m = run.main();
        ASSERT_TRUE(run.runUntil([&] { return m.state == SceneMain::ClearShown; }, 600));
        run.frames(2);
        said = runner::wasDrawn("RECORDS NOT SAVED");
        headless::setRecording(false);
    });
    EXPECT_TRUE(said);
    EXPECT_EQ(run.currentScene(), 0);
    EXPECT_EQ(folder.readFile("save.dat"), before);
    EXPECT_TRUE(recordsUnsaved(GH::SAVE_DATA));
    // The title shows the record it keeps.
    const int kept = run.title().saveData->getInt("EASY_SCORE");
    EXPECT_GT(kept, 0);

    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    toMenu(run);
    playShortStage(run, 12);  // a lower run; its save writes the kept one
    ConfigParser disk;
    disk.load(save);
    EXPECT_EQ(disk.getInt("EASY_SCORE"), kept);
    EXPECT_FALSE(recordsUnsaved(GH::SAVE_DATA));
}

TEST(ReplaySession, FastForwardOnlyWhileWatching) {
    GameFolder folder("rec_ff");
    folder.writeStage(EASY, kShortStage);
    HeadlessRunner run(folder, 3);
    headless::setKey(TARN_KEY_F, true);
    run.frame();
    EXPECT_EQ(replay::stepsPerFrame(), 1);
    replay::Replay still;
    still.samples.assign(100, TarnInputSample{});
    replay::arm(still);
    difficulty = EASY;
    goToGame();
    run.frame();
    EXPECT_EQ(replay::stepsPerFrame(), 4);
    headless::setKey(TARN_KEY_F, false);
    run.frame();
    EXPECT_EQ(replay::stepsPerFrame(), 1);
    replay::endStage();
}

}  // namespace
