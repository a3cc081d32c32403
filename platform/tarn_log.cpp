// SPDX-License-Identifier: MIT
#include "platform/tarn_log.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/tarn2.h"
#include "platform/tarn_file.h"

namespace tarn {

void clearRunLog() {
    // Never through a link planted as run.log: openOwnFile replaces it.
    const int fd = openOwnFile(kRunLog, false);
    if (fd >= 0) close(fd);
}

namespace {

void appendToRunLog(const std::string& line) {
    const int fd = openOwnFile(kRunLog, true);
    if (fd < 0) return;
    if (write(fd, line.data(), line.size()) < 0) {
        // Nowhere left to report it.
    }
    close(fd);
}

}  // namespace

void logNotice(const std::string& text) {
    const std::string line = text + "\n";
    appendToRunLog(line);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace tarn

void Tarn_logException(const TarnError& error) {
    // run.log first: standard output may be a closed pipe, and a failed
    // write there (SIGPIPE is ignored, runelle2Main) must cost nothing else.
    const std::string line = std::string(error.what()) + "\n";
    tarn::appendToRunLog(line);
    // Written as data, never as a format: messages carry file names and keys.
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}
