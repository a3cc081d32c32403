// SPDX-License-Identifier: MIT
#include "platform/tarn_quit.h"

#include <csignal>

namespace tarn {

namespace {

volatile std::sig_atomic_t signalled = 0;

void setAction(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

void onQuitSignal(int signal) {
    if (signalled == 0) {
        signalled = 1;
        return;
    }
    // Asked twice: the game is stuck where it cannot look at the flag (a
    // library call that blocks), so the second request takes the default
    // action. The signal is blocked while its handler runs and is delivered
    // as soon as the handler returns. Both calls are async-signal-safe.
    setAction(SIGINT, SIG_DFL);
    setAction(SIGTERM, SIG_DFL);
    raise(signal);
}

}  // namespace

void installQuitSignals() {
    setAction(SIGINT, onQuitSignal);
    setAction(SIGTERM, onQuitSignal);
}

bool quitSignalled() {
    return signalled != 0;
}

void resetQuitSignal() {
    signalled = 0;
}

}  // namespace tarn
