// SPDX-License-Identifier: MIT
// SIGINT and SIGTERM as quit requests: the handlers only set a flag, which
// the frame step and Tarn_pollQuit read, so a signal ends the run the same
// way as closing the window, even while a stage script runs without end.
#pragma once

namespace tarn {

// Installs the handlers for SIGINT and SIGTERM (before SDL starts, which
// then keeps them instead of its own).
void installQuitSignals();
// A SIGINT or SIGTERM arrived since the start (or the last reset).
bool quitSignalled();
// Forgets a received signal (tests and the headless reset).
void resetQuitSignal();

}  // namespace tarn
