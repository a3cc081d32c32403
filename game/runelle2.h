// SPDX-License-Identifier: MIT
// The game unit: program entry and the endless frame loop.
#pragma once

// The whole program: settings, platform, resources and the frame loop.
// Returns the process exit status.
int runelle2Main(int argc, char** argv);
