// SPDX-License-Identifier: MIT
// Send effects for the mix (echo, room) and the memoryless saturators. The
// echo and the room are linear and time-invariant: a looped track can wrap
// their tails round to its start and stay seamless.
#pragma once

#include "tools/audiokit/sound.h"

namespace audiokit {

struct RoomParams {
    double size = 0.75;  // 0..1, longer tail when larger
    double damp = 0.4;   // 0..1, darker tail when larger
    double width = 1.0;  // 0 mono .. 1 full stereo
};

// The wet signal of a comb-and-allpass room, as long as the input.
Sound room(const Sound& in, const RoomParams& params);

// The wet signal of an echo bouncing between the sides: the first repeat comes
// on the right, then left, ... each `feedback` times the one before.
Sound pingPongEcho(const Sound& in, double delaySeconds, double feedback, double toneHz);

// Smooth saturation: linear below `knee`, approaching `ceiling` above it.
float softLimit(float x, float knee, float ceiling);
void softLimit(Sound& s, float knee, float ceiling);

// tanh within 2 %, cheap enough for every sample.
float fastTanh(float x);

// Symmetric tanh drive, scaled so that full scale stays at full scale.
float drive(float x, float amount);

}  // namespace audiokit
