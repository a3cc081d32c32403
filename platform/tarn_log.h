// SPDX-License-Identifier: MIT
// The run log: emptied when the platform starts, one line per error.
#pragma once

#include <string>

namespace tarn {

constexpr const char* kRunLog = "run.log";

// Creates or empties run.log in the working directory.
void clearRunLog();
// Appends a line to run.log and writes it to standard error: something the
// run goes on without (standard output is for the reason a run ended).
void logNotice(const std::string& text);

}  // namespace tarn
