// SPDX-License-Identifier: MIT
// The two pictures of the title scene that belong to no image set: the title
// picture (400 x 480 of art at the screen's right, padded to 512 x 512) and
// the staff picture (the whole 640 x 480 screen, padded to 1024 x 512). Both
// are keyed on pure green.
#pragma once

#include "tools/artkit/artkit.h"

namespace titleart {

inline constexpr int kTitleW = 400, kTitleH = 480;
inline constexpr int kStaffW = 640, kStaffH = 480;

artkit::Image titleSheet();
artkit::Image staffSheet();

}  // namespace titleart
