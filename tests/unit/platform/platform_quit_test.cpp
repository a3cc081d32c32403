// SPDX-License-Identifier: MIT
// SIGINT and SIGTERM as quit requests: the first only sets the flag, a
// second one (of either) takes the default action.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "platform/tarn_quit.h"

namespace {

TEST(QuitSignals, TheFirstIsARequestTheSecondEndsTheProgram) {
    const int pairs[][2] = {
        {SIGTERM, SIGTERM}, {SIGINT, SIGINT}, {SIGTERM, SIGINT}, {SIGINT, SIGTERM}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::to_string(pair[0]) + " then " + std::to_string(pair[1]));
        EXPECT_EXIT(
            {
                tarn::resetQuitSignal();
                tarn::installQuitSignals();
                std::raise(pair[0]);
                // Still here, and asked to quit: exit code 3 would say so.
                if (!tarn::quitSignalled()) std::_Exit(1);
                std::raise(pair[1]);
                std::_Exit(3);
            },
            ::testing::KilledBySignal(pair[1]), "");
    }
}

}  // namespace
