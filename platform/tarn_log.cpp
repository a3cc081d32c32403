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

void logNotice(const std::string& line) {
    const std::string text = line + "\n";
    const int fd = openOwnFile(kRunLog, true);
    if (fd >= 0) {
        if (write(fd, text.data(), text.size()) < 0) {
            // Standard error still says it.
        }
        close(fd);
    }
    std::fputs(text.c_str(), stderr);
}

}  // namespace tarn

void Tarn_logException(const TarnError& error) {
    // run.log first: standard output may be a closed pipe, and a failed
    // write there (SIGPIPE is ignored, runelle2Main) must cost nothing else.
    const std::string line = std::string(error.what()) + "\n";
    const int fd = tarn::openOwnFile(tarn::kRunLog, true);
    if (fd >= 0) {
        if (write(fd, line.data(), line.size()) < 0) {
            // Nowhere left to report it.
        }
        close(fd);
    }
    // Written as data, never as a format: messages carry file names and keys.
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}
