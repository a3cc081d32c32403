// SPDX-License-Identifier: MIT
#include "game/scenes/savelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/tarn2.h"

namespace {

constexpr int kPollMs = 10;

}  // namespace

SaveLock::SaveLock(const std::string& fileName, int waitMs) : lockName(fileName + ".lock") {
    // Read-only: a lock file left by another user (root) still locks. A
    // link is never followed, and O_NONBLOCK keeps a FIFO from blocking.
    fd = open(lockName.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
              0644);
    // A folder at that name locks as well as a file does.
    if (fd < 0 && errno == EISDIR)
        fd = open(lockName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            held = State::Held;
            return;
        }
        const int err = errno;
        if (err == EINTR) continue;
        if (err != EWOULDBLOCK) {
            // A file system without locks: as good as no lock file.
            reason = std::strerror(err);
            break;
        }
        if (Tarn_pollQuit() || std::chrono::steady_clock::now() >= deadline) {
            held = State::Busy;
            break;
        }
        usleep(kPollMs * 1000);
    }
    close(fd);
    fd = -1;
}

SaveLock::~SaveLock() {
    if (fd >= 0) close(fd);
}
