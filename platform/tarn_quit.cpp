// SPDX-License-Identifier: MIT
#include "platform/tarn_quit.h"

#include <csignal>

namespace tarn {

namespace {

volatile std::sig_atomic_t signalled = 0;

void onQuitSignal(int) {
    signalled = 1;
}

}  // namespace

void installQuitSignals() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool quitSignalled() {
    return signalled != 0;
}

void resetQuitSignal() {
    signalled = 0;
}

}  // namespace tarn
