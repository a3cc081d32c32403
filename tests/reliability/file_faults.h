// SPDX-License-Identifier: MIT
// A fault seam for the tests of the save path, made by interposing the C
// library's file calls in the test program only (file_faults.cpp): the game
// code is the shipped one and knows nothing of it.
//
// While armed, every call the save makes (mkstemp, fchmod, fopen, fwrite,
// fflush, fsync, fclose, rename, remove) is one step. Step i offers two points: point 2i
// just before the call, point 2i + 1 just after it returned. At the chosen
// point the process is killed with SIGKILL (a crash, the power cord), or
// the chosen call fails with an error as a full or broken disk reports it.
#pragma once

#include <string>
#include <vector>

namespace faults {

// Kill this process at the given point (-1: never).
void armKill(int point);
// Make the call of the given step fail (-1: never); errorNumber is the errno
// it reports.
void armFailure(int step, int errorNumber);
void disarm();
// Steps seen since the last arm, and their names in order.
int steps();
const std::vector<std::string>& stepNames();

}  // namespace faults
