// SPDX-License-Identifier: MIT
// Sound effects by key on the mixer's channels and one streamed music track
// with fades and a remembered volume.
#include <SDL_mixer.h>

#include <map>
#include <string>

#include "platform/sdl/sdl_preload.h"
#include "platform/sdl/sdl_state.h"
#include "platform/tarn2.h"
#include "platform/tarn_wav.h"

namespace {

std::map<std::string, Mix_Chunk*>& sounds() {
    static std::map<std::string, Mix_Chunk*> registry;
    return registry;
}

Mix_Music* music = nullptr;
// The track is read whole (as a checked data file) and streamed from memory:
// the bytes and their reader live as long as the music.
std::string musicBytes;
SDL_RWops* musicReader = nullptr;
int musicVolume = MIX_MAX_VOLUME;
int musicScale = MIX_MAX_VOLUME;

// Without an audio device (Tarn_init said why) the game plays in silence:
// every sound and music call returns at once; the volumes are still kept,
// the game reads its own music volume back.
bool silent() {
    return !tarn_sdl::state().audioOpen;
}

void applyMusicVolume() {
    if (silent()) return;
    Mix_VolumeMusic(musicVolume * musicScale / MIX_MAX_VOLUME);
}

void freeMusic() {
    if (music != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
    }
    if (musicReader != nullptr) SDL_RWclose(musicReader);
    musicReader = nullptr;
    musicBytes.clear();
}

SDL_RWops* readerOf(const std::string& bytes) {
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

void Tarn_loadWAV(const std::string& key, const std::string& fileName) {
    if (silent()) return;
    if (sounds().count(key) != 0) Tarn_disposeWAV(key);
    Mix_Chunk* chunk = tarn_sdl::preload::takeSound(fileName);
    if (chunk == nullptr) {
        const std::string bytes = tarn::readCheckedWav(fileName);
        chunk = Mix_LoadWAV_RW(readerOf(bytes), 1);
    }
    if (chunk == nullptr)
        throw TarnError(std::string("Tarn_loadWAV: ") + Mix_GetError() + "(" + fileName + ")");
    sounds()[key] = chunk;
}

void Tarn_playWAV(const std::string& key, int loops, int channel) {
    if (silent()) return;
    auto it = sounds().find(key);
    if (it == sounds().end()) throw TarnError("Tarn_playWAV: Has not exist key: " + key);
    // No free channel with -1 simply means the sound is not heard.
    Mix_PlayChannelTimed(channel, it->second, loops, -1);
}

void Tarn_haltChannel(int channel) {
    if (silent()) return;
    Mix_HaltChannel(channel);
}

void Tarn_disposeWAV(const std::string& key) {
    if (silent()) return;
    auto& registry = sounds();
    if (key.empty()) {
        for (auto& entry : registry) Mix_FreeChunk(entry.second);
        registry.clear();
        return;
    }
    auto it = registry.find(key);
    if (it == registry.end()) throw TarnError("Tarn_disposeWAV: Has not exist key: " + key);
    Mix_FreeChunk(it->second);
    registry.erase(it);
}

void Tarn_playBgm(const std::string& fileName, int loops, int fadeInMs) {
    if (silent()) return;
    // A new track always replaces the old one at once, fading or not.
    freeMusic();
    musicBytes = tarn::readMusicFile(fileName);
    musicReader = readerOf(musicBytes);
    music = Mix_LoadMUS_RW(musicReader);
    if (music == nullptr) throw TarnError(std::string("Tarn_playBgm: ") + Mix_GetError());
    int result =
        fadeInMs <= 0 ? Mix_PlayMusic(music, loops) : Mix_FadeInMusic(music, loops, fadeInMs);
    if (result < 0) throw TarnError(std::string("Tarn_playBgm: ") + Mix_GetError());
}

void Tarn_stopBgm(int fadeOutMs) {
    if (music == nullptr) return;
    if (fadeOutMs <= 0) {
        freeMusic();
        return;
    }
    // Stays loaded while it fades; the next track or the shutdown frees it.
    Mix_FadeOutMusic(fadeOutMs);
}

int Tarn_getBgmVolume() {
    return musicVolume;
}

void Tarn_setBgmVolume(int volume) {
    musicVolume = volume;
    applyMusicVolume();
}

void Tarn_setVolumeScale(int se, int bgm) {
    // The mixer multiplies each channel's volume into every chunk it plays.
    if (!silent()) Mix_Volume(-1, se);
    musicScale = bgm;
    applyMusicVolume();
}
