// SPDX-License-Identifier: MIT
#include "tools/audiokit/songrender.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <tuple>

#include "tools/audiokit/arrangement.h"
#include "tools/audiokit/drums.h"
#include "tools/audiokit/effects.h"
#include "tools/audiokit/voice.h"

namespace audiokit {

namespace {

double framesPerStep(const Song& song) {
    return 60.0 / song.tempo / 4.0 * kSampleRate;
}

size_t frameOfStep(const Song& song, double step) {
    // Swing delays the second sixteenth of each eighth.
    const double whole = std::floor(step);
    double s = step;
    if (whole == step && static_cast<long long>(whole) % 2 == 1) s += song.swing;
    return static_cast<size_t>(std::llround(s * framesPerStep(song)));
}

// Shape of the dip under a kick: down in 4 ms, back up over about 150 ms.
float duckShape(size_t sinceKick) {
    const double t = static_cast<double>(sinceKick) / kSampleRate;
    if (t < 0.004) return static_cast<float>(t / 0.004);
    return static_cast<float>(std::exp(-(t - 0.004) / 0.075));
}

// How far each frame is into the dip of the latest kick. For a loop the
// kicks of the neighbouring plays count too, so the shape is periodic.
std::vector<float> duckCurve(std::vector<size_t> kicks, size_t frames, size_t period,
                             bool periodic) {
    std::vector<float> curve(frames, 0.0f);
    if (kicks.empty()) return curve;
    std::sort(kicks.begin(), kicks.end());
    std::vector<long long> all;
    for (size_t k : kicks) {
        all.push_back(static_cast<long long>(k));
        if (periodic) {
            all.push_back(static_cast<long long>(k) - static_cast<long long>(period));
            all.push_back(static_cast<long long>(k + period));
        }
    }
    std::sort(all.begin(), all.end());
    size_t next = 0;
    long long last = -1000000000;
    for (size_t i = 0; i < frames; ++i) {
        while (next < all.size() && all[next] <= static_cast<long long>(i)) last = all[next++];
        curve[i] = duckShape(static_cast<size_t>(static_cast<long long>(i) - last));
    }
    return curve;
}

using VoiceKey = std::tuple<int, int, size_t, int>;  // instrument, note, gate frames, velocity

}  // namespace

size_t loopFrames(const Song& song) {
    const Arrangement a = arrange(song);
    return static_cast<size_t>(std::llround(a.totalSteps * framesPerStep(song)));
}

namespace {

// Where one instrument's sound goes: straight to the mix and, scaled, to the
// echo and room sends, dipped under the kicks by its duck depth. Mixing
// notes straight into these three buffers keeps a three-minute song from
// needing a full-length buffer per instrument.
struct Outputs {
    Sound master, echo, room;
    std::vector<float> duck;

    explicit Outputs(size_t frames) : master(frames), echo(frames), room(frames) {}

    void place(const std::vector<float>& v, size_t at, const Instrument& in, float gain,
               float pan) {
        float gl = 0.0f, gr = 0.0f;
        panGains(pan, gl, gr);
        const size_t shift = in.widenMs > 0.0 ? secondsToFrames(in.widenMs / 1000.0) : 0;
        const size_t frames = master.frames();
        const float depth = static_cast<float>(in.duck);
        const float echoSend = static_cast<float>(in.echo);
        const float roomSend = static_cast<float>(in.room);
        for (size_t j = 0; j < v.size(); ++j) {
            const size_t f = at + j;
            if (f >= frames) break;
            const float s = v[j] * gain * (1.0f - depth * duck[f]);
            const float l = s * gl;
            const float r = s * gr;
            master.left[f] += l;
            if (echoSend > 0.0f) echo.left[f] += l * echoSend;
            if (roomSend > 0.0f) room.left[f] += l * roomSend;
            const size_t fr = f + shift;
            if (fr >= frames) continue;
            master.right[fr] += r;
            if (echoSend > 0.0f) echo.right[fr] += r * echoSend;
            if (roomSend > 0.0f) room.right[fr] += r * roomSend;
        }
    }
};

}  // namespace

Sound renderSong(const Song& song, const RenderOptions& options) {
    const Arrangement arrangement = arrange(song);
    const int repeats = std::max(1, options.repeats);
    const size_t period =
        static_cast<size_t>(std::llround(arrangement.totalSteps * framesPerStep(song)));
    const size_t body = period * repeats;
    const size_t tail = secondsToFrames(song.tailSeconds);
    const size_t total = body + tail;
    const bool periodic = song.loop && options.wrapTail;

    std::vector<DrumKit> kits;
    std::vector<int> kitOf(song.instruments.size(), -1);
    for (size_t i = 0; i < song.instruments.size(); ++i) {
        if (song.instruments[i].isKit) {
            kitOf[i] = static_cast<int>(kits.size());
            kits.emplace_back(song.instruments[i].kit, 1000 + i);
        }
    }

    // Hat hits of each kit, for the open hat's choke, and all kicks, for ducking.
    std::vector<std::vector<size_t>> hatHits(song.instruments.size());
    std::vector<size_t> kicks;
    for (int r = 0; r < repeats; ++r) {
        for (const NoteEvent& e : arrangement.events) {
            if (!song.instruments[e.instrument].isKit) continue;
            const size_t at = frameOfStep(song, e.startStep + r * arrangement.totalSteps);
            for (char c : e.drums) {
                const char low = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (low == 'h' || low == 'o') hatHits[e.instrument].push_back(at);
                if (low == 'k') kicks.push_back(at);
            }
        }
    }
    for (auto& hits : hatHits) {
        std::sort(hits.begin(), hits.end());
        // The first hat of the next play chokes the last open hat of this one.
        if (!hits.empty() && song.loop) hits.push_back(hits.front() + body);
    }

    Outputs out(total);
    out.duck = duckCurve(kicks, total, body, periodic);
    std::vector<float> gains;
    for (const Instrument& in : song.instruments) {
        gains.push_back(static_cast<float>(std::pow(10.0, in.volumeDb / 20.0)));
    }

    std::map<VoiceKey, std::vector<float>> voices;
    std::vector<int> hitCount(kDrumCount, 0);
    std::vector<float> scratch;
    for (int r = 0; r < repeats; ++r) {
        for (const NoteEvent& e : arrangement.events) {
            const Instrument& in = song.instruments[e.instrument];
            const double start = e.startStep + r * arrangement.totalSteps;
            const size_t at = frameOfStep(song, start);
            const float gain = gains[e.instrument];
            if (in.isKit) {
                const DrumKit& kit = kits[kitOf[e.instrument]];
                for (char c : e.drums) {
                    Drum piece;
                    drumForLetter(c, piece);
                    const bool accent = std::isupper(static_cast<unsigned char>(c));
                    const float vel = e.velocity * (accent ? 1.25f : 1.0f) * DrumKit::level(piece);
                    const std::vector<float>& take =
                        kit.take(piece, hitCount[static_cast<int>(piece)]++);
                    const float pan =
                        std::clamp(DrumKit::pan(piece) + static_cast<float>(in.pan), -1.0f, 1.0f);
                    if (piece == Drum::OpenHat) {
                        const auto& hits = hatHits[e.instrument];
                        const auto next = std::upper_bound(hits.begin(), hits.end(), at);
                        scratch = take;
                        if (next != hits.end() && *next - at < scratch.size()) {
                            // Choked: a closed hat stops the ringing one (with a 4 ms fade).
                            const size_t cut = *next - at;
                            const size_t fade = std::min(cut, secondsToFrames(0.004));
                            scratch.resize(cut);
                            for (size_t f = 0; f < fade; ++f) {
                                scratch[cut - fade + f] *= 1.0f - static_cast<float>(f + 1) / fade;
                            }
                        }
                        out.place(scratch, at, in, gain * vel, pan);
                    } else {
                        out.place(take, at, in, gain * vel, pan);
                    }
                }
                continue;
            }
            const size_t end = frameOfStep(song, start + e.lengthSteps);
            const size_t gateFrames =
                static_cast<size_t>(std::llround((end - at) * std::clamp(in.legato, 0.05, 1.0)));
            const int vel = static_cast<int>(std::lround(e.velocity * 1000.0f));
            for (int note : e.notes) {
                const VoiceKey key{e.instrument, note, gateFrames, vel};
                auto it = voices.find(key);
                if (it == voices.end()) {
                    std::vector<float> v;
                    const uint64_t seed = static_cast<uint64_t>(e.instrument) * 1000003ull +
                                          static_cast<uint64_t>(note) * 7919ull + gateFrames;
                    renderVoice(in.patch, note, framesToSeconds(gateFrames), vel / 1000.0f, seed,
                                v);
                    it = voices.emplace(key, std::move(v)).first;
                }
                out.place(it->second, at, in, gain, static_cast<float>(in.pan));
            }
        }
    }
    voices.clear();

    Sound& master = out.master;
    {
        const Sound echoWet = pingPongEcho(out.echo, song.echoSteps * 60.0 / song.tempo / 4.0,
                                           song.echoFeedback, song.echoTone);
        master.mix(echoWet, 0, 0.7f);
        out.room.mix(echoWet, 0, 0.3f);
    }
    master.mix(room(out.room, song.roomParams), 0, 3.0f);

    if (periodic) {
        // What rings past the end of the loop sounds over the start of the
        // next play: fold it onto the start. The tail's very end is faded so
        // a not-quite-silent room does not leave a step behind.
        const size_t fade = std::min(tail, secondsToFrames(0.5));
        for (size_t f = 0; f < tail; ++f) {
            const size_t fromEnd = tail - 1 - f;
            const float g = fromEnd < fade ? static_cast<float>(fromEnd) / fade : 1.0f;
            master.left[f % body] += master.left[body + f] * g;
            master.right[f % body] += master.right[body + f] * g;
        }
        master.resize(body);
    }
    return std::move(master);
}

}  // namespace audiokit
