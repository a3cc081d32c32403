// SPDX-License-Identifier: MIT
// Level measurement and the finishing steps every generated file goes
// through: loudness normalisation, a peak ceiling and click-free ends.
#pragma once

#include "tools/audiokit/sound.h"

namespace audiokit {

// Loudness in LUFS after K-weighting (the broadcast loudness curve), gated as
// for a programme: 400 ms blocks, absolute gate -70, relative gate -10 LU.
double integratedLoudness(const Sound& s);
// The loudest 400 ms window (the momentary loudness), silence counted past the
// end. Short effects are judged by this: a 60 ms click and a 2 s explosion at
// equal momentary loudness sound about equally loud.
double maxMomentaryLoudness(const Sound& s);
// Largest absolute sample value.
double peakLevel(const Sound& s);
double toDb(double linear);
double fromDb(double db);

void applyGainDb(Sound& s, double db);

// Scales to `targetLufs` as measured by `measure`, but never so far that the
// peak passes `ceilingDb`.  Returns the gain applied, in dB.
enum class Measure { Integrated, Momentary };
double normalise(Sound& s, double targetLufs, double ceilingDb, Measure measure);

// Shapes the last `seconds` down to exact silence (a raised-cosine fall), so
// the file's end is below -60 dB whatever was playing.
void fadeOut(Sound& s, double seconds);
// Raised-cosine rise over the first `seconds`.
void fadeIn(Sound& s, double seconds);
// Cuts the end after the last sample louder than `thresholdDb`, keeping
// `keepSeconds` more so that a decay is not chopped.
void trimTail(Sound& s, double thresholdDb, double keepSeconds);
// Removes leading frames quieter than `thresholdDb`.
void trimHead(Sound& s, double thresholdDb);

// The finishing of every effect and voice clip: normalised to `targetLufs`
// (momentary) under a `ceilingDb` peak, the silent end cut, a 1 ms rise so
// the first sample does not jump, a `fadeSeconds` fall to exact silence and
// 10 ms of silence after it.
void finishClip(Sound& s, double targetLufs, double ceilingDb, double fadeSeconds);

}  // namespace audiokit
