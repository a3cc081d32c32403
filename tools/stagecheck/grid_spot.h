// SPDX-License-Identifier: MIT
// Where the autopilots warp to: the point of an 11 x 8 grid over the screen
// with the most room, by the pilot's own measure of room.
#pragma once

#include <cmath>
#include <limits>

#include "settings/sysinfo.h"

namespace runner {

// clearance(x, y) says how much room a point has; more than 200 pixels
// counts as 200, and between equals the point nearer the middle wins,
// where there is room to move on.
template <typename Clearance>
void safestGridSpot(Clearance&& clearance, float& x, float& y) {
    float best = -std::numeric_limits<float>::max();
    const float w = static_cast<float>(GH::WIDTH);
    const float h = static_cast<float>(GH::HEIGHT);
    for (int i = 1; i < 12; ++i) {
        for (int j = 1; j < 9; ++j) {
            const float cx = w * i / 12;
            const float cy = h * j / 9;
            const float score =
                std::fmin(clearance(cx, cy), 200.0f) - std::hypot(cx - w / 2, cy - h / 2) * 0.05f;
            if (score > best) {
                best = score;
                x = cx;
                y = cy;
            }
        }
    }
}

}  // namespace runner
