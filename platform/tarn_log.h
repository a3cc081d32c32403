// SPDX-License-Identifier: MIT
// The run log: emptied when the platform starts, one line per error.
#pragma once

#include <string>

namespace tarn {

constexpr const char* kRunLog = "run.log";

// Creates or empties run.log in the working directory.
void clearRunLog();
// A line for the player about something that does not end the run (records
// that could not be saved, no sound device): on standard error, and appended to run.log so
// that it is still there after the window has closed.
void logNotice(const std::string& line);

}  // namespace tarn
