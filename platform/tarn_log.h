// SPDX-License-Identifier: MIT
// The run log: emptied when the platform starts, one line per error.
#pragma once

namespace tarn {

constexpr const char* kRunLog = "run.log";

// Creates or empties run.log in the working directory.
void clearRunLog();

}  // namespace tarn
