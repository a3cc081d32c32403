// SPDX-License-Identifier: MIT
// The two full-screen pictures.
#pragma once

#include "tools/artkit/artkit.h"

namespace screenart {

artkit::Image resultPicture();
artkit::Image tutorialPicture();

}  // namespace screenart
