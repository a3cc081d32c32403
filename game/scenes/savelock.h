// SPDX-License-Identifier: MIT
// The lock two copies of the game take around a save (flock on the save's
// name + ".lock"). Another program may hold it for good (a second copy
// stopped in a debugger, a network folder that never answers), and the
// name may hold something the game cannot open for writing (a lock left by
// a run as root, a folder, a link): neither may freeze the game or lose a
// record. The lock is opened read-only, which is all flock needs, and
// waited for a few seconds at most while the player's quit is looked at.
#pragma once

#include <string>

class SaveLock {
public:
    enum class State {
        Held,         // this copy holds the lock
        Unavailable,  // no lock can be had at that name: save without one
        Busy,         // another program held it past the wait, or the player quit
    };

    // The longest a save waits for another copy to let go.
    static constexpr int kWaitMs = 3000;

    SaveLock(const std::string& fileName, int waitMs);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    State state() const { return held; }
    // The lock file's name and, when Unavailable, the system's reason.
    const std::string& name() const { return lockName; }
    const std::string& why() const { return reason; }

private:
    int fd = -1;
    State held = State::Unavailable;
    std::string lockName;
    std::string reason;
};
