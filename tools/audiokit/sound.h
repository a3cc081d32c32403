// SPDX-License-Identifier: MIT
// A stereo sample buffer at the game's mixing rate, and the few ways the
// generators put sound into it.
#pragma once

#include <cstddef>
#include <vector>

namespace audiokit {

// The mixer opens the device at 44.1 kHz; every file we write uses that rate
// so nothing is resampled at load time.
constexpr int kSampleRate = 44100;

size_t secondsToFrames(double seconds);
double framesToSeconds(size_t frames);

struct Sound {
    std::vector<float> left;
    std::vector<float> right;

    Sound() = default;
    explicit Sound(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}

    size_t frames() const { return left.size(); }
    double seconds() const { return framesToSeconds(frames()); }
    void resize(size_t frames);
    // Grows the buffer when needed so that `frames` fit.
    void ensure(size_t frames);

    // Adds a mono signal at frame `at`, constant-power panned (-1 left, +1 right).
    void mixMono(const std::vector<float>& mono, size_t at, float gain, float pan);
    // Adds another stereo buffer at frame `at`.
    void mix(const Sound& other, size_t at, float gain);
    void scale(float gain);
};

// Constant-power pan law: the centre is 3 dB down on each side, so a sound
// keeps its loudness while it moves across the field.
void panGains(float pan, float& leftGain, float& rightGain);

}  // namespace audiokit
