// SPDX-License-Identifier: MIT
// Music fades for the browser's mixer, which plays and halts music but has
// no fades: the music's volume follows the fade from a timer of the page,
// and a faded-out track is halted at the end, as SDL_mixer does.
#include <SDL_mixer.h>
#include <emscripten.h>

// clang-format off
EM_JS(void, tarn_web_fade_music, (int ms, int fadeIn), {
    var audio = SDL.music.audio;
    if (!audio) return;
    // The music's own volume (Mix_VolumeMusic) times the fade's level.
    function level(value) {
        audio.volume = SDL.music.volume * value;
        if (audio.webAudioGainNode) audio.webAudioGainNode.gain.value = audio.volume;
    }
    if (Module.musicFade) clearInterval(Module.musicFade.timer);
    var start = performance.now();
    var fade = {audio: audio, timer: 0};
    Module.musicFade = fade;
    level(fadeIn ? 0 : 1);
    fade.timer = setInterval(function() {
        var t = Math.min(1, (performance.now() - start) / ms);
        if (SDL.music.audio !== audio) t = 1;
        else level(fadeIn ? t : 1 - t);
        if (t < 1) return;
        clearInterval(fade.timer);
        if (Module.musicFade === fade) Module.musicFade = null;
        if (!fadeIn && SDL.music.audio === audio) _Mix_HaltMusic();
    }, 20);
});
// clang-format on

extern "C" {

int Mix_FadeInMusic(Mix_Music* music, int loops, int ms) {
    const int result = Mix_PlayMusic(music, loops);
    if (result == 0 && ms > 0) tarn_web_fade_music(ms, 1);
    return result;
}

int Mix_FadeOutMusic(int ms) {
    if (ms <= 0) return Mix_HaltMusic();
    tarn_web_fade_music(ms, 0);
    return 1;
}

}  // extern "C"
