// SPDX-License-Identifier: MIT
#include "tools/audiokit/loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/audiokit/filter.h"

namespace audiokit {

namespace {

constexpr double kPi = 3.141592653589793;

// K-weighted power of each frame (left and right summed, both weighted 1).
std::vector<double> weightedPower(const Sound& s) {
    // The two stages of the K curve, a +4 dB shelf above about 1.5 kHz (the
    // head's diffraction) and a 38 Hz high-pass, computed for our rate from
    // the analogue prototypes of the 48 kHz reference filters.
    const double ks = std::tan(kPi * 1681.974450955533 / kSampleRate);
    const double qs = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    Biquad shelfL =
        Biquad::raw(vh + vb * ks / qs + ks * ks, 2.0 * (ks * ks - vh), vh - vb * ks / qs + ks * ks,
                    1.0 + ks / qs + ks * ks, 2.0 * (ks * ks - 1.0), 1.0 - ks / qs + ks * ks);
    Biquad shelfR = shelfL;
    const double kh = std::tan(kPi * 38.13547087602444 / kSampleRate);
    const double qh = 0.5003270373238773;
    const double ah = 1.0 + kh / qh + kh * kh;
    Biquad hpL = Biquad::raw(ah, -2.0 * ah, ah, ah, 2.0 * (kh * kh - 1.0), 1.0 - kh / qh + kh * kh);
    Biquad hpR = hpL;
    std::vector<double> power(s.frames());
    for (size_t i = 0; i < s.frames(); ++i) {
        const double l = hpL.process(shelfL.process(s.left[i]));
        const double r = hpR.process(shelfR.process(s.right[i]));
        power[i] = l * l + r * r;
    }
    return power;
}

double lufs(double meanPower) {
    return -0.691 + 10.0 * std::log10(std::max(meanPower, 1e-20));
}

// Mean power of each 400 ms block, starting every 100 ms. With `pastEnd` the
// last blocks run past the end, where silence is counted (a short effect is
// heard as one burst in a 400 ms ear); without, only whole blocks count, as
// for a programme.
std::vector<double> blockPowers(const std::vector<double>& power, bool pastEnd) {
    const size_t block = secondsToFrames(0.4);
    const size_t step = secondsToFrames(0.1);
    std::vector<double> prefix(power.size() + 1, 0.0);
    for (size_t i = 0; i < power.size(); ++i) prefix[i + 1] = prefix[i] + power[i];
    std::vector<double> blocks;
    for (size_t start = 0; start < power.size(); start += step) {
        if (!pastEnd && start + block > power.size() && start > 0) break;
        const size_t end = std::min(start + block, power.size());
        blocks.push_back((prefix[end] - prefix[start]) / static_cast<double>(block));
    }
    return blocks;
}

}  // namespace

double toDb(double linear) {
    return 20.0 * std::log10(std::max(linear, 1e-12));
}
double fromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

double integratedLoudness(const Sound& s) {
    const std::vector<double> blocks = blockPowers(weightedPower(s), false);
    double sum = 0.0;
    size_t n = 0;
    for (double b : blocks) {
        if (lufs(b) > -70.0) {
            sum += b;
            ++n;
        }
    }
    if (n == 0) return -100.0;
    const double relativeGate = lufs(sum / n) - 10.0;
    sum = 0.0;
    n = 0;
    for (double b : blocks) {
        if (lufs(b) > -70.0 && lufs(b) > relativeGate) {
            sum += b;
            ++n;
        }
    }
    return n == 0 ? -100.0 : lufs(sum / n);
}

double maxMomentaryLoudness(const Sound& s) {
    double best = 0.0;
    for (double b : blockPowers(weightedPower(s), true)) best = std::max(best, b);
    return best > 0.0 ? lufs(best) : -100.0;
}

double peakLevel(const Sound& s) {
    double peak = 0.0;
    for (float x : s.left) peak = std::max(peak, static_cast<double>(std::fabs(x)));
    for (float x : s.right) peak = std::max(peak, static_cast<double>(std::fabs(x)));
    return peak;
}

void applyGainDb(Sound& s, double db) {
    s.scale(static_cast<float>(fromDb(db)));
}

double normalise(Sound& s, double targetLufs, double ceilingDb, Measure measure) {
    const double now =
        measure == Measure::Integrated ? integratedLoudness(s) : maxMomentaryLoudness(s);
    double gain = targetLufs - now;
    const double peak = peakLevel(s);
    if (peak > 0.0) gain = std::min(gain, ceilingDb - toDb(peak));
    applyGainDb(s, gain);
    return gain;
}

void fadeOut(Sound& s, double seconds) {
    const size_t n = std::min(secondsToFrames(seconds), s.frames());
    const size_t start = s.frames() - n;
    for (size_t i = 0; i < n; ++i) {
        // Runs from 1 down to 0 at the last frame.
        const double u = n > 1 ? static_cast<double>(i) / (n - 1) : 1.0;
        const float g = static_cast<float>(0.5 + 0.5 * std::cos(kPi * u));
        s.left[start + i] *= g;
        s.right[start + i] *= g;
    }
}

void fadeIn(Sound& s, double seconds) {
    const size_t n = std::min(secondsToFrames(seconds), s.frames());
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / n));
        s.left[i] *= g;
        s.right[i] *= g;
    }
}

void trimTail(Sound& s, double thresholdDb, double keepSeconds) {
    const float t = static_cast<float>(fromDb(thresholdDb));
    size_t last = 0;
    for (size_t i = 0; i < s.frames(); ++i) {
        if (std::fabs(s.left[i]) > t || std::fabs(s.right[i]) > t) last = i + 1;
    }
    s.resize(std::min(s.frames(), last + secondsToFrames(keepSeconds)));
}

void trimHead(Sound& s, double thresholdDb) {
    const float t = static_cast<float>(fromDb(thresholdDb));
    size_t first = 0;
    while (first < s.frames() && std::fabs(s.left[first]) <= t && std::fabs(s.right[first]) <= t) {
        ++first;
    }
    s.left.erase(s.left.begin(), s.left.begin() + first);
    s.right.erase(s.right.begin(), s.right.begin() + first);
}

void finishClip(Sound& s, double targetLufs, double ceilingDb, double fadeSeconds) {
    normalise(s, targetLufs, ceilingDb, Measure::Momentary);
    trimTail(s, -80.0, fadeSeconds);
    fadeIn(s, 0.001);
    fadeOut(s, fadeSeconds);
    // 10 ms of true silence after the fall: whatever the mixer does at the
    // end of a sample (padding, resampling), it meets nothing but zeros.
    s.resize(s.frames() + secondsToFrames(0.01));
}

}  // namespace audiokit
