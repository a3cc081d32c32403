// SPDX-License-Identifier: MIT
#include "recipes.h"

#include <cmath>
#include <vector>

#include "tools/audiokit/drums.h"
#include "tools/audiokit/effects.h"
#include "tools/audiokit/envelope.h"
#include "tools/audiokit/filter.h"
#include "tools/audiokit/oscillator.h"
#include "tools/audiokit/random.h"
#include "tools/audiokit/voice.h"

namespace sfx {

using audiokit::Biquad;
using audiokit::decay60;
using audiokit::fallTo0;
using audiokit::kSampleRate;
using audiokit::Oscillator;
using audiokit::Random;
using audiokit::Sound;
using audiokit::Svf;
using audiokit::Wave;
using Mono = std::vector<float>;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Calls f(t) for every frame of `seconds` and keeps what it returns.
template <class F>
Mono render(double seconds, F f) {
    Mono m(audiokit::secondsToFrames(seconds));
    for (size_t i = 0; i < m.size(); ++i) m[i] = f(static_cast<double>(i) / kSampleRate);
    return m;
}

void add(Mono& dst, const Mono& src, double atSeconds, float gain) {
    const size_t at = audiokit::secondsToFrames(atSeconds);
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

Sound centred(const Mono& m) {
    Sound s;
    s.mixMono(m, 0, 1.0f, 0.0f);
    return s;
}

Sound stereo(const Mono& left, const Mono& right) {
    Sound s(std::max(left.size(), right.size()));
    for (size_t i = 0; i < left.size(); ++i) s.left[i] = left[i];
    for (size_t i = 0; i < right.size(); ++i) s.right[i] = right[i];
    return s;
}

// A sine whose frequency is given per sample.
class Tone {
public:
    float next(double hz) {
        phase_ += hz / kSampleRate;
        phase_ -= std::floor(phase_);
        return static_cast<float>(std::sin(kTwoPi * phase_));
    }

private:
    double phase_ = 0.0;
};

// Exponential glide from `from` to `to` over `seconds`, then holding `to`.
double glide(double t, double from, double to, double seconds) {
    if (t >= seconds) return to;
    return from * std::pow(to / from, t / seconds);
}

// Pitched FM bell note (for chimes), `t60` seconds to fall 60 dB.
Mono bell(double hz, double ratio, double index, double t60, double seconds) {
    double cp = 0.0, mp = 0.0;
    return render(seconds, [&](double t) {
        const double mod = std::sin(kTwoPi * mp) * index * decay60(t, t60 * 0.5);
        const float x = static_cast<float>(std::sin(kTwoPi * cp + mod));
        cp += hz / kSampleRate;
        mp += hz * ratio / kSampleRate;
        cp -= std::floor(cp);
        mp -= std::floor(mp);
        return x * decay60(t, t60) * fallTo0(t, seconds, 1.0) *
               std::min(1.0f, static_cast<float>(t / 0.002));
    });
}

// One explosion: a falling low boom and a crackling noise body.
Mono blast(double seconds, double boomFrom, double boomTo, double noiseHz, uint64_t seed,
           double crunch) {
    Random rng(seed);
    Tone boom;
    Svf body;
    float held = 0.0f;
    int holdCount = 0;
    const int holdLength = 1 + static_cast<int>(crunch * 10);
    return render(seconds, [&](double t) {
        const double env = fallTo0(t, seconds, 4.0);
        const float low =
            boom.next(glide(t, boomFrom, boomTo, seconds * 0.5)) * fallTo0(t, seconds * 0.7, 3.5);
        // Sample-and-hold on the noise gives the crunch of a shattering hull.
        if (holdCount-- <= 0) {
            held = rng.noise();
            holdCount = holdLength;
        }
        body.set(noiseHz * (0.25 + 0.75 * fallTo0(t, seconds, 3.0)), 0.2);
        body.process(held);
        return static_cast<float>(low * 0.9 + body.low() * env * 1.1);
    });
}

}  // namespace

Sound shot() {
    // A thump, a noise burst closing fast, and a short falling zap on top.
    Tone thump;
    Oscillator zap;
    Random rng(11);
    Svf noise;
    Mono m = render(0.34, [&](double t) {
        const float low = thump.next(glide(t, 190.0, 55.0, 0.09)) * fallTo0(t, 0.16, 3.0);
        noise.set(glide(t, 7000.0, 400.0, 0.22), 0.3);
        noise.process(rng.noise());
        const float burst = noise.low() * fallTo0(t, 0.3, 4.0);
        const float pew =
            zap.next(Wave::Square, glide(t, 1400.0, 180.0, 0.11)) * fallTo0(t, 0.12, 3.0);
        return audiokit::drive(low * 0.9f + burst * 0.8f + pew * 0.25f, 0.8f);
    });
    return centred(m);
}

Sound destroy1() {
    // Crunch: crushed noise over a low knock, then a short metallic ring.
    Mono m = blast(0.55, 160.0, 42.0, 6500.0, 21, 0.6);
    Oscillator ringA(0.0), ringB(0.3);
    add(m,
        render(0.25,
               [&](double t) {
                   const float r = ringA.next(Wave::Square, 523.0) * 0.5f +
                                   ringB.next(Wave::Square, 741.0) * 0.5f;
                   return r * fallTo0(t, 0.25, 5.0) * 0.25f;
               }),
        0.0, 1.0f);
    Biquad hp = Biquad::highpass(45.0);
    for (float& x : m) x = hp.process(x);
    return centred(m);
}

Sound destroy2() {
    // The catch: a rising swept whoosh drawn in, closed by a bright pop.
    Random rng(31);
    Svf sweep;
    Oscillator rise;
    Mono m = render(0.62, [&](double t) {
        const double u = std::min(1.0, t / 0.42);
        sweep.set(glide(t, 300.0, 5200.0, 0.42), 0.75);
        sweep.process(rng.noise());
        const float grow = static_cast<float>(u * u) * fallTo0(t - 0.42, 0.2, 4.0);
        const float tone = rise.next(Wave::Triangle, glide(t, 220.0, 1760.0, 0.42)) * grow * 0.5f;
        return sweep.band() * grow * 0.9f + tone;
    });
    add(m, bell(1760.0, 2.0, 2.0, 0.4, 0.45), 0.4, 0.35f);
    add(m, bell(2637.0, 2.0, 1.5, 0.3, 0.4), 0.44, 0.25f);
    return centred(m);
}

Sound destroy3() {
    // The boss goes: one huge boom, then a ripple of smaller ones across the
    // field and a long rumble, in a wide room.
    Mono left = blast(2.6, 120.0, 28.0, 5000.0, 41, 0.9);
    Mono right = left;
    struct After {
        double at, seconds, from, to, noise, pan;
        uint64_t seed;
    };
    const After afters[] = {
        {0.25, 0.7, 220.0, 60.0, 7000.0, -0.7, 42}, {0.45, 0.6, 260.0, 70.0, 8000.0, 0.6, 43},
        {0.7, 0.8, 180.0, 50.0, 6000.0, -0.3, 44},  {0.95, 0.6, 240.0, 65.0, 7500.0, 0.8, 45},
        {1.25, 0.9, 150.0, 40.0, 5000.0, 0.1, 46},
    };
    for (const After& a : afters) {
        const Mono b = blast(a.seconds, a.from, a.to, a.noise, a.seed, 0.7);
        float gl = 0.0f, gr = 0.0f;
        audiokit::panGains(static_cast<float>(a.pan), gl, gr);
        add(left, b, a.at, 0.55f * gl);
        add(right, b, a.at, 0.55f * gr);
    }
    Random rng(47);
    Biquad rumble = Biquad::lowpass(120.0, 0.7);
    const Mono tail = render(3.2, [&](double t) {
        return rumble.process(rng.noise()) * fallTo0(t, 3.2, 3.0) *
               static_cast<float>(std::min(1.0, t / 0.1)) * 3.0f;
    });
    add(left, tail, 0.0, 1.0f);
    add(right, tail, 0.0, 1.0f);
    Sound s = stereo(left, right);
    s.resize(s.frames() + audiokit::secondsToFrames(0.8));
    audiokit::RoomParams room;
    room.size = 0.85;
    room.damp = 0.5;
    s.mix(audiokit::room(s, room), 0, 1.2f);
    return s;
}

Sound move() {
    // Warp: a noise band swept up and back while it crosses the field, with
    // a rising zip.
    Random rng(51);
    Svf band;
    Tone zip;
    const double len = 0.42;
    Mono m = render(len, [&](double t) {
        const double u = t / len;
        const double hz = 400.0 + 5200.0 * std::sin(3.14159 * std::min(1.0, u * 1.2));
        band.set(hz, 0.7);
        band.process(rng.noise());
        const float env = static_cast<float>(std::sin(3.14159 * u));
        const float z = zip.next(glide(t, 300.0, 2400.0, 0.25)) * fallTo0(t, 0.28, 3.0) * 0.35f;
        return band.band() * env * 1.2f + z;
    });
    // The sound travels from left to right.
    Sound s(m.size());
    for (size_t i = 0; i < m.size(); ++i) {
        float gl = 0.0f, gr = 0.0f;
        audiokit::panGains(static_cast<float>(-0.7 + 1.4 * i / m.size()), gl, gr);
        s.left[i] = m[i] * gl;
        s.right[i] = m[i] * gr;
    }
    return s;
}

Sound item() {
    // A bright four-note run up a major chord.
    Mono m;
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
    for (int i = 0; i < 4; ++i) {
        add(m, bell(notes[i], 1.0, 1.2, 0.35 + 0.1 * i, 0.45 + 0.05 * i), 0.045 * i, 0.5f);
        Oscillator sq;
        const double hz = notes[i];
        add(m,
            render(0.09,
                   [&](double t) {
                       return sq.next(Wave::Pulse, hz, 0.25) * fallTo0(t, 0.09, 4.0) * 0.12f;
                   }),
            0.045 * i, 1.0f);
    }
    Sound s = centred(m);
    // A short echo to the right makes it sparkle.
    s.resize(s.frames() + audiokit::secondsToFrames(0.12));
    Sound echo = audiokit::pingPongEcho(s, 0.09, 0.3, 6000.0);
    s.mix(echo, 0, 0.35f);
    return s;
}

Sound click() {
    // A short, dry tick with a little body; driven and bright, so that for
    // all its shortness it reads over the title music.
    Tone tone;
    Random rng(71);
    Biquad hp = Biquad::highpass(2500.0);
    Mono m = render(0.09, [&](double t) {
        const float body = tone.next(glide(t, 2900.0, 2000.0, 0.03)) * fallTo0(t, 0.085, 1.6);
        const float tick = hp.process(rng.noise()) * fallTo0(t, 0.008, 3.0);
        return audiokit::drive(body * 0.8f + tick * 0.5f, 3.0f);
    });
    return centred(m);
}

Sound crash() {
    // A shield giving way: glassy pings scattered over a noise burst and a low boom.
    Mono m = blast(1.1, 140.0, 40.0, 9000.0, 81, 0.3);
    for (float& x : m) x *= 0.7f;
    Random rng(82);
    Mono left = m, right = m;
    for (int i = 0; i < 28; ++i) {
        const double at = rng.range(0.0, 0.35) * rng.uniform();
        const double hz = rng.range(2200.0, 7500.0);
        const float pan = static_cast<float>(rng.range(-0.9, 0.9));
        const double t60 = rng.range(0.15, 0.5);
        const Mono ping = bell(hz, 1.41, 1.2, t60, t60);
        float gl = 0.0f, gr = 0.0f;
        audiokit::panGains(pan, gl, gr);
        add(left, ping, at, 0.16f * gl);
        add(right, ping, at, 0.16f * gr);
    }
    Random hiss(83);
    Biquad hp = Biquad::highpass(3000.0);
    const Mono burst = render(
        0.5, [&](double t) { return hp.process(hiss.noise()) * fallTo0(t, 0.5, 5.0) * 0.6f; });
    add(left, burst, 0.0, 1.0f);
    add(right, burst, 0.0, 1.0f);
    return stereo(left, right);
}

Sound damage() {
    // A harsh, falling buzz: the ship takes a blow.
    Oscillator a, b;
    Random rng(91);
    Svf f;
    Mono m = render(0.42, [&](double t) {
        const double hz = glide(t, 620.0, 120.0, 0.38);
        const float buzz = a.next(Wave::Square, hz) * 0.6f + b.next(Wave::Saw, hz * 1.51) * 0.4f;
        f.set(glide(t, 5000.0, 500.0, 0.4), 0.3);
        f.process(buzz + rng.noise() * 0.25f * fallTo0(t, 0.1, 3.0));
        return audiokit::drive(f.low() * 1.5f, 2.0f) * fallTo0(t, 0.42, 3.0);
    });
    return centred(m);
}

Sound clock() {
    // A clock's tick: a wood-block knock, two short partials and a click.
    Tone high, low;
    Random rng(101);
    Biquad hp = Biquad::highpass(3000.0);
    Mono m = render(0.11, [&](double t) {
        const float wood = high.next(2450.0) * decay60(t, 0.05) * 0.6f +
                           low.next(1180.0) * decay60(t, 0.08) * 0.5f;
        const float tick = hp.process(rng.noise()) * fallTo0(t, 0.004, 2.0);
        return (wood + tick * 0.25f) * fallTo0(t, 0.11, 2.0);
    });
    return centred(m);
}

Sound reflectHit() {
    // A short electric zap.
    Oscillator saw;
    Random rng(111);
    Biquad hp = Biquad::highpass(600.0);
    Mono m = render(0.14, [&](double t) {
        const float z = saw.next(Wave::Saw, glide(t, 3200.0, 700.0, 0.12));
        // Driven: a dense zap holds its own over the music at a low peak.
        return audiokit::drive(hp.process(z * 0.8f + rng.noise() * 0.3f * fallTo0(t, 0.03, 3.0)) *
                                   fallTo0(t, 0.14, 2.0),
                               2.5f);
    });
    return centred(m);
}

Sound pi() {
    // The start beep: a clean tone struck, not switched on. A 6 ms rise, a
    // bright octave that dies within the first 50 ms, a fall from the strike
    // to a held level, and a rounded release; a little square keeps it a
    // beep.
    Oscillator sq;
    Tone sine, octave;
    const double len = 0.3;
    Mono m = render(len, [&](double t) {
        const double strike = 0.55 + 0.45 * std::exp(-t / 0.05);
        const float env = static_cast<float>(std::min(1.0, t / 0.006) * strike) *
                          (t < 0.16 ? 1.0f : fallTo0(t - 0.16, len - 0.16, 2.5));
        const float shine = octave.next(3136.0) * static_cast<float>(0.3 * std::exp(-t / 0.02));
        return (sine.next(1568.0) * 0.75f + shine + sq.next(Wave::Square, 1568.0) * 0.08f) * env;
    });
    return centred(m);
}

Sound title() {
    // One letter typed onto the title: a bright blip with a click on its front.
    Oscillator blip;
    Random rng(121);
    Biquad hp = Biquad::highpass(4000.0);
    Svf f;
    Mono m = render(0.13, [&](double t) {
        f.set(glide(t, 9000.0, 1500.0, 0.08), 0.2);
        f.process(blip.next(Wave::Pulse, glide(t, 1760.0, 1318.5, 0.03), 0.3));
        const float tick = hp.process(rng.noise()) * fallTo0(t, 0.005, 3.0);
        return audiokit::drive(f.low() * fallTo0(t, 0.13, 2.5) * 0.7f + tick * 0.5f, 2.5f);
    });
    return centred(m);
}

Sound clear() {
    // Stage clear: a brass triplet up to a held major chord, a bell on top.
    audiokit::Patch brass;
    brass.wave1 = Wave::Saw;
    brass.wave2 = Wave::Saw;
    brass.level2 = 0.7;
    brass.detune = 9.0;
    brass.unison = 2;
    brass.spread = 14.0;
    brass.cutoff = 800.0;
    brass.envAmount = 3500.0;
    brass.filterEnv = {0.03, 0.4, 0.45, 0.3};
    brass.amp = {0.01, 0.4, 0.75, 0.6};
    brass.vibratoDepth = 0.1;
    brass.vibratoDelay = 0.4;
    Mono left, right;
    auto note = [&](int midi, double at, double gate, float gain, float pan) {
        Mono v;
        audiokit::renderVoice(brass, midi, gate, 0.8f, 131 + midi, v);
        float gl = 0.0f, gr = 0.0f;
        audiokit::panGains(pan, gl, gr);
        add(left, v, at, gain * gl);
        add(right, v, at, gain * gr);
    };
    // G4 C5 E5 in triplet eighths, then the chord C E G C held.
    note(67, 0.0, 0.12, 0.5f, 0.0f);
    note(72, 0.14, 0.12, 0.5f, 0.0f);
    note(76, 0.28, 0.12, 0.5f, 0.0f);
    const int chord[] = {60, 64, 67, 72, 79};
    const float pans[] = {-0.4f, 0.3f, -0.2f, 0.2f, 0.0f};
    for (int i = 0; i < 5; ++i) note(chord[i], 0.42, 1.5, 0.4f, pans[i]);
    const Mono b = bell(2093.0, 3.5, 2.0, 1.6, 2.4);
    add(left, b, 0.42, 0.25f);
    add(right, b, 0.45, 0.25f);
    Sound s = stereo(left, right);
    s.resize(s.frames() + audiokit::secondsToFrames(0.6));
    audiokit::RoomParams room;
    room.size = 0.8;
    s.mix(audiokit::room(s, room), 0, 1.5f);
    return s;
}

Sound kin() {
    // "Kin": a struck metal bar, high and clear, with inharmonic partials.
    const double base = 1975.5;
    Mono m = bell(base, 1.0, 0.8, 1.3, 1.6);
    add(m, bell(base * 2.76, 1.0, 0.3, 0.6, 0.8), 0.0, 0.35f);
    add(m, bell(base * 5.40, 1.0, 0.2, 0.3, 0.4), 0.0, 0.15f);
    Random rng(141);
    Biquad hp = Biquad::highpass(5000.0);
    add(m, render(0.01, [&](double t) { return hp.process(rng.noise()) * fallTo0(t, 0.01, 2.0); }),
        0.0, 0.5f);
    // A slightly detuned copy on the right side makes it shimmer.
    Mono right = bell(base * 1.003, 1.0, 0.8, 1.3, 1.6);
    add(right, bell(base * 2.76 * 1.004, 1.0, 0.3, 0.6, 0.8), 0.0, 0.35f);
    for (size_t i = 0; i < right.size(); ++i) right[i] = 0.5f * (right[i] + m[i]);
    return stereo(m, right);
}

}  // namespace sfx
