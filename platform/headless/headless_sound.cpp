// SPDX-License-Identifier: MIT
// Headless sound and music: the registry and single-music rules of the real
// backend, with every call recorded. The loaders read and check the files as
// the real backend does and fail with the same words.
#include "platform/headless/headless_state.h"
#include "platform/tarn2.h"
#include "platform/tarn_wav.h"

using headless::MusicCall;
using headless::SoundCall;
using headless::detail::state;

void Tarn_loadWAV(const std::string& key, const std::string& fileName) {
    state().loads.push_back("sound " + fileName);
    auto& samples = state().samples;
    samples.erase(key);
    tarn::readCheckedWav(fileName);
    samples[key] = fileName;
}

void Tarn_preloadWAV(const std::string& fileName) {
    state().preloads.push_back("sound " + fileName);
}

void Tarn_playWAV(const std::string& key, int loops, int channel) {
    if (state().samples.find(key) == state().samples.end())
        throw TarnError("Tarn_playWAV: Has not exist key: " + key);
    if (state().recording) state().sounds.push_back(SoundCall{key, loops, channel});
}

void Tarn_haltChannel(int channel) {
    if (state().recording) state().sounds.push_back(SoundCall{"halt", 0, channel});
}

void Tarn_disposeWAV(const std::string& key) {
    auto& samples = state().samples;
    if (key.empty()) {
        samples.clear();
        return;
    }
    if (samples.erase(key) == 0) throw TarnError("Tarn_disposeWAV: Has not exist key: " + key);
}

void Tarn_playBgm(const std::string& fileName, int loops, int fadeInMs) {
    headless::detail::State& s = state();
    // A new track always frees the previous one first, without a fade.
    s.musicLoaded = s.musicPlaying = false;
    s.musicFile.clear();
    tarn::readMusicFile(fileName, 0);
    s.musicLoaded = s.musicPlaying = true;
    s.musicFile = fileName;
    if (s.recording) s.music.push_back(MusicCall{"play", fileName, loops, fadeInMs});
}

void Tarn_stopBgm(int fadeOutMs) {
    headless::detail::State& s = state();
    if (!s.musicLoaded) return;
    if (s.recording) s.music.push_back(MusicCall{"stop", s.musicFile, 0, fadeOutMs});
    s.musicPlaying = false;
    // A fade-out keeps the music loaded until the next track or shutdown.
    if (fadeOutMs <= 0) {
        s.musicLoaded = false;
        s.musicFile.clear();
    }
}

int Tarn_getBgmVolume() {
    return state().musicVolume;
}

void Tarn_setBgmVolume(int volume) {
    state().musicVolume = volume;
    if (state().recording) state().music.push_back(MusicCall{"volume", "", 0, volume});
}

void Tarn_setVolumeScale(int se, int bgm) {
    state().effectVolume = se;
    state().musicScale = bgm;
}

namespace headless {

int effectVolume() {
    return state().effectVolume;
}
int mixerMusicVolume() {
    return state().musicVolume * state().musicScale / 128;
}

}  // namespace headless
