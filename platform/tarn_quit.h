// SPDX-License-Identifier: MIT
// SIGINT and SIGTERM as quit requests: the handlers only set a flag, which
// the frame step and Tarn_pollQuit read, so a signal ends the run the same
// way as closing the window, even while a stage script runs without end. A
// second SIGINT or SIGTERM before the game got to the first takes the
// default action: a game stuck in a call that blocks still ends at Ctrl-C
// pressed twice. SIGQUIT keeps its default action (the SDL backend starts
// SDL without its parachute, whose handler shut SDL down inside the signal
// and could deadlock there).
#pragma once

namespace tarn {

// Installs the handlers for SIGINT and SIGTERM (before SDL starts, which
// then keeps them instead of its own).
void installQuitSignals();
// A SIGINT or SIGTERM arrived since the start (or the last reset). Safe to
// poll from anywhere: the frame step, a script turn, a wait that must end
// when the player asks to quit.
bool quitSignalled();
// Forgets a received signal (tests and the headless reset).
void resetQuitSignal();

}  // namespace tarn
