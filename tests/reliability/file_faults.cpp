// SPDX-License-Identifier: MIT
// Interposed C library file calls: defined in the test program, they take
// precedence over the library's; each passes on to the next definition
// (the library's, or a sanitizer's interceptor) found with RTLD_NEXT.
#include "tests/reliability/file_faults.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace faults {
namespace {

// Process-wide state shared by all the wrappers below, with no lock. A wrapper calls before(),
// then the real function or its failure, then after(), so one call is one step.
bool armed = false;
int killPoint = -1;
int failStep = -1;
int failErrno = 0;
int step = 0;
std::vector<std::string> names;

// Called around every interposed call. Returns true when this call must fail.
bool before(const char* name) {
    // Disarmed calls pass through uncounted, so the test program's own file work does not shift
    // the step numbers.
    if (!armed) return false;
    names.emplace_back(name);
    // SIGKILL cannot be caught and flushes no stdio buffers, so bytes still held in a FILE are
    // lost, as in a crash.
    if (killPoint == 2 * step) raise(SIGKILL);
    return failStep == step;
}

void after() {
    if (!armed) return;
    // Tested before step moves on: armKill(5) fires here while step is 2, just after the third
    // call returned (2 * 2 + 1).
    if (killPoint == 2 * step + 1) raise(SIGKILL);
    step += 1;
}

int failErrorNumber() {
    return failErrno;
}

template <class F>
F next(const char* name) {
    // RTLD_NEXT skips this program's own definition; a plain lookup could find the wrapper again
    // and recurse.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

void armKill(int point) {
    // Clears the other kind of fault and restarts the count, so a kill and a failure are never
    // armed together.
    disarm();
    killPoint = point;
    armed = true;
}

void armFailure(int s, int errorNumber) {
    disarm();
    // With -1 no step matches, and the calls are only counted and named.
    failStep = s;
    failErrno = errorNumber;
    armed = true;
}

void disarm() {
    armed = false;
    killPoint = -1;
    failStep = -1;
    step = 0;
    // Empties the list that stepNames() refers to and steps() falls back to 0, so read or copy
    // both before disarming.
    names.clear();
}

int steps() {
    return step;
}
const std::vector<std::string>& stepNames() {
    return names;
}

}  // namespace faults

using faults::after;
using faults::before;

extern "C" {

int mkstemp(char* pattern) {
    static auto real = faults::next<int (*)(char*)>("mkstemp");
    if (before("mkstemp")) {
        // A failed call still counts as a step, so whatever the caller does next gets the
        // following numbers and goes through.
        faults::after();
        // Set last, so that nothing run in between can overwrite the errno the caller reads.
        errno = faults::failErrorNumber();
        return -1;
    }
    const int fd = real(pattern);
    after();
    return fd;
}

int mkstemp64(char* pattern) {
    // Forwards to the wrapper above, so the call is counted once, as mkstemp.
    return mkstemp(pattern);
}

int fchmod(int fd, mode_t mode) {
    static auto real = faults::next<int (*)(int, mode_t)>("fchmod");
    if (before("fchmod")) {
        faults::after();
        errno = faults::failErrorNumber();
        return -1;
    }
    const int r = real(fd, mode);
    after();
    return r;
}

FILE* fopen(const char* path, const char* mode) {
    static auto real = faults::next<FILE* (*)(const char*, const char*)>("fopen");
    if (before("fopen")) {
        faults::after();
        errno = faults::failErrorNumber();
        return nullptr;
    }
    FILE* f = real(path, mode);
    after();
    return f;
}

FILE* fopen64(const char* path, const char* mode) {
    static auto real = faults::next<FILE* (*)(const char*, const char*)>("fopen64");
    // Recorded as fopen, so the step names are the same whichever variant the caller was built to
    // use.
    if (before("fopen")) {
        faults::after();
        errno = faults::failErrorNumber();
        return nullptr;
    }
    FILE* f = real(path, mode);
    after();
    return f;
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* f) {
    static auto real = faults::next<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
    if (before("fwrite")) {
        // A short write: half of it made it, as a disk filling up does.
        const size_t half = count / 2;
        // Counted in items, not bytes: a count of 5 writes 2, and a count of 1 writes nothing and
        // returns 0.
        if (half > 0) real(data, size, half, f);
        faults::after();
        errno = faults::failErrorNumber();
        return half;
    }
    const size_t n = real(data, size, count, f);
    after();
    return n;
}

int fflush(FILE* f) {
    static auto real = faults::next<int (*)(FILE*)>("fflush");
    // On failure the real flush is skipped, so the data stays in the stream and a later fclose can
    // still write it.
    if (before("fflush")) {
        faults::after();
        errno = faults::failErrorNumber();
        return EOF;
    }
    const int r = real(f);
    after();
    return r;
}

int fsync(int fd) {
    static auto real = faults::next<int (*)(int)>("fsync");
    if (before("fsync")) {
        faults::after();
        errno = faults::failErrorNumber();
        return -1;
    }
    const int r = real(fd);
    after();
    return r;
}

int fclose(FILE* f) {
    static auto real = faults::next<int (*)(FILE*)>("fclose");
    if (before("fclose")) {
        // The stream is closed all the same (the error is the last flush's).
        real(f);
        faults::after();
        errno = faults::failErrorNumber();
        return EOF;
    }
    const int r = real(f);
    after();
    return r;
}

int rename(const char* from, const char* to) {
    static auto real = faults::next<int (*)(const char*, const char*)>("rename");
    if (before("rename")) {
        faults::after();
        errno = faults::failErrorNumber();
        return -1;
    }
    const int r = real(from, to);
    after();
    return r;
}

int remove(const char* path) {
    static auto real = faults::next<int (*)(const char*)>("remove");
    if (before("remove")) {
        faults::after();
        errno = faults::failErrorNumber();
        return -1;
    }
    const int r = real(path);
    after();
    return r;
}

}  // extern "C"
