// SPDX-License-Identifier: MIT
// The runs kept in tests/data/replays: one per difficulty and a few more
// seeds on the harder stages.
#pragma once

#include <cstdint>
#include <string>

namespace runner {

struct ShippedRun {
    int difficulty;
    uint64_t seed;
};

inline constexpr ShippedRun kShippedRuns[] = {
    {0, 1}, {1, 1}, {2, 1}, {3, 1}, {2, 2}, {3, 3},
};

inline std::string shippedRunName(const ShippedRun& r) {
    static const char* const names[4] = {"easy", "normal", "hard", "hell"};
    return std::string(names[r.difficulty]) + "-" + std::to_string(r.seed);
}

}  // namespace runner
