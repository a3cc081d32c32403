// SPDX-License-Identifier: MIT
// The joystick devices named by SDL_JOYSTICK_DEVICE, looked at before SDL
// opens them. SDL opens each name it is given and reads it as a joystick:
// a FIFO there blocks its open for good, and /dev/zero or /dev/urandom
// answer every read, so the joystick update spins a core. A name is kept
// only when it is a character device of the input subsystem (the js and
// event devices) or one that answers the joystick's version request.
#pragma once

#include <string>
#include <vector>

namespace tarn {

// Why the device at path cannot be a joystick ("not a character device (a
// FIFO)", the system's words for a failed look), or "" when it can be.
std::string joystickDeviceProblem(const std::string& path);

// The ':'-separated list of SDL_JOYSTICK_DEVICE without the names that
// cannot be joysticks; a line for each one left out is added to `refusals`.
std::string keepJoystickDevices(const std::string& list, std::vector<std::string>& refusals);

}  // namespace tarn
