// SPDX-License-Identifier: MIT
#include "tools/audiokit/sound.h"

#include <algorithm>
#include <cmath>

namespace audiokit {

// Converts between seconds and frames, and sums mono or stereo material into a stereo buffer. Both
// mixing methods enlarge the buffer to fit before adding to what it holds. A time that is zero,
// negative or NaN becomes zero frames.
size_t secondsToFrames(double seconds) {
    if (!(seconds > 0.0)) return 0;
    return static_cast<size_t>(std::llround(seconds * kSampleRate));
}

double framesToSeconds(size_t frames) {
    return static_cast<double>(frames) / kSampleRate;
}

void Sound::resize(size_t frames) {
    left.resize(frames, 0.0f);
    right.resize(frames, 0.0f);
}

void Sound::ensure(size_t frames) {
    if (frames > this->frames()) resize(frames);
}

void panGains(float pan, float& leftGain, float& rightGain) {
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const float angle = (p + 1.0f) * 0.25f * 3.14159265358979f;
    // The root-two factor puts the centre at unity: pan 0 gives 1.0 on both sides, while pan -1
    // gives 1.414 left and 0 right.
    leftGain = std::cos(angle) * 1.41421356f;
    rightGain = std::sin(angle) * 1.41421356f;
}

void Sound::mixMono(const std::vector<float>& mono, size_t at, float gain, float pan) {
    // Must run before the pointers below are taken, because growing the vectors can move their
    // storage.
    ensure(at + mono.size());
    float gl = 0.0f;
    float gr = 0.0f;
    panGains(pan, gl, gr);
    gl *= gain;
    gr *= gain;
    float* l = left.data() + at;
    float* r = right.data() + at;
    for (size_t i = 0; i < mono.size(); ++i) {
        l[i] += mono[i] * gl;
        r[i] += mono[i] * gr;
    }
}

void Sound::mix(const Sound& other, size_t at, float gain) {
    ensure(at + other.frames());
    for (size_t i = 0; i < other.frames(); ++i) {
        left[at + i] += other.left[i] * gain;
        right[at + i] += other.right[i] * gain;
    }
}

void Sound::scale(float gain) {
    for (float& s : left) s *= gain;
    for (float& s : right) s *= gain;
}

}  // namespace audiokit
