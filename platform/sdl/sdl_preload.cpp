// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_preload.h"

#include "platform/sdl/sdl_hooks.h"
#include "platform/sdl/sdl_state.h"
#include "platform/tarn2.h"

#ifndef __EMSCRIPTEN__
#include <malloc.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/tarn_wav.h"
#endif

#ifdef __EMSCRIPTEN__

void Tarn_preloadTexture(const std::string&, TarnMask) {}
void Tarn_preloadWAV(const std::string&) {}

namespace tarn_sdl::preload {
bool takeImage(const std::string&, const std::array<int, 3>&, SDL_Surface**, Coverage*) {
    return false;
}
Mix_Chunk* takeSound(const std::string&) {
    return nullptr;
}
void giveBack() {}
void settle() {}
void sdlStarted() {}
void audioOpened() {}
void shutdown() {}
}  // namespace tarn_sdl::preload

long tarn_sdl::preloadedHandOvers() {
    return 0;
}

#else

namespace tarn_sdl::preload {
namespace {

struct Job {
    bool sound = false;
    std::string fileName;
    std::array<int, 3> mask{};
    bool started = false;  // the worker has begun it
    bool done = false;     // the worker is through with it
    bool taken = false;    // a load has asked for it
    SDL_Surface* image = nullptr;
    Coverage coverage;
    Mix_Chunk* chunk = nullptr;
};

// Everything below is guarded by the mutex, except what a job's owner does
// with the job: the worker fills a job outside the lock until it marks it
// done, and the main thread only reads a job once it is done.
struct Worker {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> jobs;  // references stay valid as jobs are added
    bool sdlStarted = false;
    bool audioOpen = false;
    bool stopping = false;
    long handOvers = 0;
    bool settled = false;
    std::thread thread;

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        if (thread.joinable()) thread.join();
    }
    // A program that ends without Tarn_quit still stops the worker first.
    ~Worker() { stop(); }
};

Worker& worker() {
    static Worker w;
    return w;
}

void prepare(Job& job) {
    try {
        job.image = prepareImage(job.fileName, job.mask);
        job.coverage.build(static_cast<const uint32_t*>(job.image->pixels), job.image->w,
                           job.image->h, job.image->pitch);
    } catch (...) {
        // Loaded again at its turn, which says why.
        if (job.image != nullptr) SDL_FreeSurface(job.image);
        job.image = nullptr;
    }
}

void decode(Job& job) {
    std::string bytes;
    try {
        bytes = tarn::readCheckedWav(job.fileName);
    } catch (...) {
        return;  // loaded again at its turn, which says why
    }
    // The mixer converts into the open device's format, fixed while it is
    // open; SDL keeps its error message per thread. The one other piece of
    // the mixer's state decoding touches, the Ogg decoder's start-up, is
    // touched by nothing else until the sounds are all taken: the music
    // loads after them.
    if (SDL_RWops* reader = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())))
        job.chunk = Mix_LoadWAV_RW(reader, 1);
}

// The first job not started that can run: images once SDL has started
// (SDL_Init makes the locks its surface and file functions take, and must
// not be racing a call to them), sounds once the device is open. So an
// image named after the sounds (the platform's font) is ready before they
// are.
Job* runnable(Worker& w) {
    for (Job& job : w.jobs)
        if (!job.started && (job.sound ? w.audioOpen : w.sdlStarted)) return &job;
    return nullptr;
}

void run() {
    // Behind the main thread and the X server, which start the window
    // meanwhile: the worker only fills the time they leave.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
    Worker& w = worker();
    for (;;) {
        Job* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(w.mutex);
            w.changed.wait(lock, [&] { return w.stopping || (job = runnable(w)) != nullptr; });
            if (w.stopping) return;
            job->started = true;
        }
        if (job->sound) {
            decode(*job);
        } else {
            prepare(*job);
        }
        {
            std::lock_guard<std::mutex> lock(w.mutex);
            job->done = true;
        }
        w.changed.notify_all();
    }
}

void add(Job job) {
    Worker& w = worker();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.jobs.push_back(std::move(job));
    }
    if (!w.thread.joinable()) w.thread = std::thread(run);
    w.changed.notify_all();
}

// The first job not yet taken for this file (and mask), once the worker is
// through with it; nullptr when there is none.
Job* take(bool sound, const std::string& fileName, const std::array<int, 3>& mask,
          std::unique_lock<std::mutex>& lock) {
    Worker& w = worker();
    for (Job& job : w.jobs) {
        if (job.taken || job.sound != sound || job.fileName != fileName || job.mask != mask)
            continue;
        w.changed.wait(lock, [&job] { return job.done; });
        job.taken = true;
        return &job;
    }
    return nullptr;
}

}  // namespace

bool takeImage(const std::string& fileName, const std::array<int, 3>& mask, SDL_Surface** image,
               Coverage* coverage) {
    Worker& w = worker();
    std::unique_lock<std::mutex> lock(w.mutex);
    // Before SDL has started the worker would wait for it for ever.
    if (!w.sdlStarted) return false;
    Job* job = take(false, fileName, mask, lock);
    if (job == nullptr || job->image == nullptr) return false;
    *image = job->image;
    job->image = nullptr;
    *coverage = std::move(job->coverage);
    w.handOvers += 1;
    return true;
}

Mix_Chunk* takeSound(const std::string& fileName) {
    Worker& w = worker();
    std::unique_lock<std::mutex> lock(w.mutex);
    // Before the device is open the worker would wait for it for ever; the
    // load itself then fails as it always did.
    if (!w.audioOpen) return nullptr;
    Job* job = take(true, fileName, {}, lock);
    if (job == nullptr) return nullptr;
    Mix_Chunk* chunk = job->chunk;
    job->chunk = nullptr;
    if (chunk != nullptr) w.handOvers += 1;
    return chunk;
}

void giveBack() {
    // What the worker freed lies in its own arena, between what it keeps
    // (the allocator's threshold for pages of their own rises as buffers
    // come and go): given back as OpenGL makes its copies, the image and
    // its copy are not both held.
    malloc_trim(0);
}

void settle() {
    Worker& w = worker();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        if (!w.thread.joinable() || w.settled) return;
        w.settled = true;
    }
    giveBack();
}

void sdlStarted() {
    Worker& w = worker();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.sdlStarted = true;
    }
    w.changed.notify_all();
}

void audioOpened() {
    Worker& w = worker();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.audioOpen = true;
    }
    w.changed.notify_all();
}

void shutdown() {
    Worker& w = worker();
    w.stop();
    for (Job& job : w.jobs) {
        if (job.image != nullptr) SDL_FreeSurface(job.image);
        if (job.chunk != nullptr) Mix_FreeChunk(job.chunk);
    }
    w.jobs.clear();
    w.sdlStarted = false;
    w.audioOpen = false;
    w.stopping = false;
}

}  // namespace tarn_sdl::preload

long tarn_sdl::preloadedHandOvers() {
    auto& w = tarn_sdl::preload::worker();
    std::lock_guard<std::mutex> lock(w.mutex);
    return w.handOvers;
}

void Tarn_preloadTexture(const std::string& fileName, TarnMask mask) {
    tarn_sdl::preload::Job job;
    job.fileName = fileName;
    job.mask = tarn_sdl::storedMask(mask);  // as the texture will keep it
    tarn_sdl::preload::add(std::move(job));
}

void Tarn_preloadWAV(const std::string& fileName) {
    tarn_sdl::preload::Job job;
    job.sound = true;
    job.fileName = fileName;
    tarn_sdl::preload::add(std::move(job));
}

#endif
