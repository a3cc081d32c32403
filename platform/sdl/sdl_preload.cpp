// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_preload.h"

#include "platform/sdl/sdl_hooks.h"
#include "platform/tarn2.h"

#ifndef __EMSCRIPTEN__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/tarn_geometry.h"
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
    bool done = false;   // the worker is through with it
    bool taken = false;  // a load has asked for it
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
    std::size_t next = 0;  // the worker's next job
    bool audioOpen = false;
    bool stopping = false;
    long handOvers = 0;
    std::thread thread;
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

// Returns false when the worker is asked to stop while it waits.
bool decode(Job& job) {
    std::string bytes;
    try {
        bytes = tarn::readCheckedWav(job.fileName);
    } catch (...) {
        return true;  // loaded again at its turn, which says why
    }
    {
        Worker& w = worker();
        std::unique_lock<std::mutex> lock(w.mutex);
        w.changed.wait(lock, [&w] { return w.audioOpen || w.stopping; });
        if (w.stopping) return false;
    }
    // The mixer converts into the open device's format; it keeps no state of
    // its own for this but the device's format, fixed while it is open, and
    // SDL keeps its error message per thread.
    if (SDL_RWops* reader = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())))
        job.chunk = Mix_LoadWAV_RW(reader, 1);
    return true;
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
            w.changed.wait(lock, [&w] { return w.stopping || w.next < w.jobs.size(); });
            if (w.stopping) return;
            job = &w.jobs[w.next];
        }
        if (job->sound) {
            if (!decode(*job)) return;
        } else {
            prepare(*job);
        }
        {
            std::lock_guard<std::mutex> lock(w.mutex);
            job->done = true;
            w.next += 1;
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
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.stopping = true;
    }
    w.changed.notify_all();
    if (w.thread.joinable()) w.thread.join();
    for (Job& job : w.jobs) {
        if (job.image != nullptr) SDL_FreeSurface(job.image);
        if (job.chunk != nullptr) Mix_FreeChunk(job.chunk);
    }
    w.jobs.clear();
    w.next = 0;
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
    // As the texture keeps it (sdl_state.h): the form and what it needs.
    switch (tarn::maskForm(mask)) {
        case tarn::MaskForm::Plain:
            job.mask = {-1, 0, 0};
            break;
        case tarn::MaskForm::Colour:
            job.mask = {mask.c0, mask.c1, mask.c2};
            break;
        case tarn::MaskForm::Pixel:
            job.mask = {-2, mask.c1, mask.c2};
            break;
    }
    tarn_sdl::preload::add(std::move(job));
}

void Tarn_preloadWAV(const std::string& fileName) {
    tarn_sdl::preload::Job job;
    job.sound = true;
    job.fileName = fileName;
    tarn_sdl::preload::add(std::move(job));
}

#endif
