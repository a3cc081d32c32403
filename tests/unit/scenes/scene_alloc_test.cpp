// SPDX-License-Identifier: MIT
// The whole frame loop of real play allocates nothing on the heap: the
// shipped stage of every difficulty, played by the autopilot through the
// real scenes, script, pools, passes, HUD and drawing, with every global
// operator new counted frame by frame. Only a script turn that loads
// something - a music file (BGM, BGM2) or a formation (FMF) - may allocate,
// for the file name and the loader; any other allocation fails the test.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "game/effects/particle.h"
#include "game/enemies/enemy.h"
#include "game/objects/bullet.h"
#include "game/objects/reflection.h"
#include "game/scenes/scenedispatch.h"
#include "game/scenes/scenemain.h"
#include "game/world/pools.h"
#include "game/world/stagestate.h"
#include "platform/headless/headless.h"
#include "script/levelmanager.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/game_folder.h"
#include "tests/support/stage_play.h"
#include "tools/stagecheck/autopilot.h"

namespace {

// The stage script's interpreter, with the allocations of each turn told
// apart from the rest of the frame.
class CountingLua : public Lua {
public:
    void resume() override {
        if (isFinished()) return;
        outside += alloc_counter::count();
        alloc_counter::start();
        const int enemiesBefore = enemyManager->count();
        Lua::resume();
        const std::size_t inTurn = alloc_counter::count();
        alloc_counter::stop();
        // Not counted: what the turn loaded.
        const std::string music = headless::currentMusic();
        const bool loaded = music != lastMusic || enemyManager->count() > enemiesBefore + 1;
        lastMusic = music;
        turns += 1;
        if (inTurn > 0) {
            if (loaded) {
                loadingTurns += 1;
            } else {
                unexplained += inTurn;
            }
        }
        alloc_counter::start();
    }

    std::size_t outside = 0;  // this frame's, before its turn
    std::size_t unexplained = 0;
    int turns = 0;
    int loadingTurns = 0;
    std::string lastMusic;
};

TEST(SceneAllocation, EveryShippedStagePlaysWithoutHeapAllocation) {
    const char* const names[] = {"EASY", "NORMAL", "HARD", "HELL"};
    for (int level = EASY; level <= HELL; ++level) {
        SCOPED_TRACE(names[level]);
        runner::GameFolder folder(std::string("alloc_") + names[level]);
        runner::installShippedStages(folder);
        runner::HeadlessRunner run(folder, 20 + static_cast<uint64_t>(level));
        SceneMain& m = run.main();
        auto* lua = new CountingLua();
        delete m.levelManager->lua;
        m.levelManager->lua = lua;
        runner::Autopilot pilot(run);
        difficulty = level;
        goToGame();

        int frames = 0, allocatingFrames = 0, firstAllocatingFrame = -1, busiest = 0;
        std::size_t allocations = 0;
        for (; frames < 70 * 60; ++frames) {
            if (m.state == SceneMain::ClearSlow || m.state == SceneMain::TimeOver) break;
            pilot.step();
            lua->outside = 0;
            alloc_counter::start();
            run.frame();
            const std::size_t n = lua->outside + alloc_counter::count();
            alloc_counter::stop();
            allocations += n;
            if (n > 0) {
                allocatingFrames += 1;
                if (firstAllocatingFrame < 0) firstAllocatingFrame = frames;
            }
            const int live = reflectionManager->count() + bulletManager->count() +
                             particleManager->count() + enemyManager->count();
            if (live > busiest) busiest = live;
        }
        EXPECT_EQ(allocations, 0u)
            << allocatingFrames << " frames allocated, the first at frame " << firstAllocatingFrame;
        EXPECT_EQ(lua->unexplained, 0u) << "script turns allocated without loading anything";
        // The stage really ran: its script took turns and the screen filled.
        EXPECT_GT(lua->turns, 5);
        EXPECT_GT(frames, 20 * 60);
        EXPECT_GT(busiest, 150);
        std::printf("%s: %d frames, %d script turns (%d loading), at most %d objects\n",
                    names[level], frames, lua->turns, lua->loadingTurns, busiest);
    }
}

}  // namespace
