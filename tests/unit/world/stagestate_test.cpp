// SPDX-License-Identifier: MIT
// The stage state's counters and the banana list's fixed room.
#include "game/world/stagestate.h"

#include <gtest/gtest.h>

namespace {

TEST(StageStateTest, CountersCountAndTheChainKeepsItsMaximum) {
    moveCount = shotCount = damageCount = missileCount = chainMax = 0;
    countMove();
    countMove();
    countShot();
    countDamage();
    addMissiles(12);
    addMissiles(3);
    EXPECT_EQ(moveCount, 2);
    EXPECT_EQ(shotCount, 1);
    EXPECT_EQ(damageCount, 1);
    EXPECT_EQ(missileCount, 15);
    recordChain(5);
    recordChain(3);
    EXPECT_EQ(chainMax, 5);
    recordChain(6);
    EXPECT_EQ(chainMax, 6);
}

TEST(StageStateTest, BananaTimesHaveRoomBeforePlay) {
    // A stage start empties the list; BANANA then appends without growing it.
    bananaTimes.clear();
    const auto room = bananaTimes.capacity();
    EXPECT_GE(room, 64u);
    const int* data = bananaTimes.data();
    for (int i = 0; i < 64; ++i) bananaTimes.push_back(i * 60);
    EXPECT_EQ(bananaTimes.data(), data);
    bananaTimes.clear();
    EXPECT_EQ(bananaTimes.capacity(), room);
}

}  // namespace
