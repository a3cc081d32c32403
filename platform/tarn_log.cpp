// SPDX-License-Identifier: MIT
#include "platform/tarn_log.h"

#include <cstdio>

#include "platform/tarn2.h"

namespace tarn {

void clearRunLog() {
    if (std::FILE* f = std::fopen(kRunLog, "w")) std::fclose(f);
}

}  // namespace tarn

void Tarn_logException(const TarnError& error) {
    // Written as data, never as a format: messages carry file names and keys.
    std::fputs(error.what(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (std::FILE* f = std::fopen(tarn::kRunLog, "a")) {
        std::fputs(error.what(), f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}
