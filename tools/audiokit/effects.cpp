// SPDX-License-Identifier: MIT
#include "tools/audiokit/effects.h"

#include <array>
#include <cmath>
#include <vector>

#include "tools/audiokit/filter.h"

namespace audiokit {

namespace {

// Produces the wet signals of a reverb and a cross-feeding echo, and the saturation curves applied
// per sample. In room, each frame is summed to mono, sent through eight parallel combs per side,
// then four allpasses in series, and the sides are blended by width. The delay lines are ring
// buffers read before they are overwritten, so a buffer's length is its delay and must be at least
// one. The saturators keep no state.
class Comb {
public:
    explicit Comb(size_t length) : buffer_(length, 0.0f) {}
    float process(float x, float feedback, float damp) {
        const float out = buffer_[index_];
        // A low-pass inside the loop: each pass round the comb loses more treble, so the tail
        // darkens as it fades. With damp 0 the output feeds back unfiltered.
        store_ = out * (1.0f - damp) + store_ * damp;
        buffer_[index_] = x + store_ * feedback;
        if (++index_ == buffer_.size()) index_ = 0;
        return out;
    }

private:
    std::vector<float> buffer_;
    size_t index_ = 0;
    float store_ = 0.0f;
};

class Allpass {
public:
    explicit Allpass(size_t length) : buffer_(length, 0.0f) {}
    float process(float x) {
        const float delayed = buffer_[index_];
        buffer_[index_] = x + delayed * 0.5f;
        if (++index_ == buffer_.size()) index_ = 0;
        // An input of 1 gives -1 at once, then 1, 0.5, 0.25 at each further buffer length, which
        // thickens the echoes.
        return delayed - x;
    }

private:
    std::vector<float> buffer_;
    size_t index_ = 0;
};

// Mutually prime delay lengths (in samples at 44.1 kHz) of the classic
// eight-comb room; the right side is detuned by a few samples for width.
constexpr std::array<size_t, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<size_t, 4> kAllpasses = {556, 441, 341, 225};
constexpr size_t kSpread = 23;

}  // namespace

Sound room(const Sound& in, const RoomParams& params) {
    // Sizes 0..1 map to 0.7..0.98. Feedback must stay below 1 or the tail would never die away;
    // the default size gives 0.91.
    const float feedback = static_cast<float>(0.7 + 0.28 * params.size);
    const float damp = static_cast<float>(0.4 * params.damp);
    std::vector<Comb> combL, combR;
    std::vector<Allpass> apL, apR;
    for (size_t c : kCombs) {
        combL.emplace_back(c);
        combR.emplace_back(c + kSpread);
    }
    for (size_t a : kAllpasses) {
        apL.emplace_back(a);
        apR.emplace_back(a + kSpread);
    }
    Sound out(in.frames());
    // Width 1 keeps the sides apart (1 and 0); width 0 gives 0.5 and 0.5, so both sides are equal.
    const float wet1 = static_cast<float>(0.5 * (1.0 + params.width));
    const float wet2 = static_cast<float>(0.5 * (1.0 - params.width));
    for (size_t i = 0; i < in.frames(); ++i) {
        // Scaled down because eight combs are summed and each builds up: at feedback 0.91 a steady
        // input settles near 11 times its level.
        const float x = (in.left[i] + in.right[i]) * 0.015f;
        float l = 0.0f, r = 0.0f;
        for (size_t c = 0; c < kCombs.size(); ++c) {
            l += combL[c].process(x, feedback, damp);
            r += combR[c].process(x, feedback, damp);
        }
        for (size_t a = 0; a < kAllpasses.size(); ++a) {
            l = apL[a].process(l);
            r = apR[a].process(r);
        }
        out.left[i] = l * wet1 + r * wet2;
        out.right[i] = r * wet1 + l * wet2;
    }
    return out;
}

Sound pingPongEcho(const Sound& in, double delaySeconds, double feedback, double toneHz) {
    const size_t d = secondsToFrames(delaySeconds);
    Sound out(in.frames());
    if (d == 0) return out;
    std::vector<float> lineL(d, 0.0f), lineR(d, 0.0f);
    OnePole toneL(toneHz), toneR(toneHz);
    size_t idx = 0;
    const float fb = static_cast<float>(feedback);
    for (size_t i = 0; i < in.frames(); ++i) {
        const float outL = lineL[idx];
        const float outR = lineR[idx];
        out.left[i] = outL;
        out.right[i] = outR;
        // The mono input enters on the right; each repeat crosses to the other side.
        const float mono = 0.5f * (in.left[i] + in.right[i]);
        // Both outputs were read before these writes, so the crossing uses old values. Leaving the
        // tone filters aside, feedback 0.5 turns an input of 1 into 1 on the right after d frames,
        // 0.5 on the left after 2d and 0.25 on the right after 3d.
        lineR[idx] = toneR.lowpass(mono + outL * fb);
        lineL[idx] = toneL.lowpass(outR * fb);
        if (++idx == d) idx = 0;
    }
    return out;
}

// Rational approximation of tanh (within 2 % and exactly odd and monotonic),
// several times cheaper than the library call in the per-sample paths.
float fastTanh(float x) {
    // The fraction is exactly 1 at x = 3 (3 * 36 / 108) and would climb past 1 beyond it, so the
    // clamp joins without a step.
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

float softLimit(float x, float knee, float ceiling) {
    const float a = std::fabs(x);
    if (a <= knee) return x;
    // The ceiling must lie above the knee, as this is a divisor. With knee 0.8 and ceiling 1, an
    // input of 1 comes out at about 0.956.
    const float room = ceiling - knee;
    const float over = a - knee;
    const float y = knee + room * fastTanh(over / room);
    return x < 0.0f ? -y : y;
}

void softLimit(Sound& s, float knee, float ceiling) {
    for (float& x : s.left) x = softLimit(x, knee, ceiling);
    for (float& x : s.right) x = softLimit(x, knee, ceiling);
}

float drive(float x, float amount) {
    if (amount <= 0.0f) return x;
    return fastTanh(x * (1.0f + amount)) / fastTanh(1.0f + amount);
}

}  // namespace audiokit
