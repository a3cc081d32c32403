// SPDX-License-Identifier: MIT
// The game unit: program entry and the endless frame loop.
#pragma once

// The whole program: settings, platform, resources and the frame loop.
// Returns the process exit status. beforeFirstFrame, when given, runs once
// the resources are loaded (a test program arms its replay there); what it
// throws ends the run like any error of the game.
int runelle2Main(int argc, char** argv, void (*beforeFirstFrame)() = nullptr);
