// SPDX-License-Identifier: MIT
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Backs the global new and delete operators with malloc and free and tallies requests while
// counting is on. The new forms here share allocate, and the delete forms call free to match its
// malloc. Two atomics hold the switch and the tally for all threads.
std::atomic<bool> counting{false};
std::atomic<std::size_t> allocations{0};

void* allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which the check below would take for exhausted memory, so a
    // zero-size request gets one byte.
    if (size == 0) size = 1;
    void* p = std::malloc(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace alloc_counter {

void start() {
    // Zeroed before the switch goes on, so that no allocation counted by this session is wiped.
    allocations.store(0);
    counting.store(true);
}

void stop() {
    counting.store(false);
}

std::size_t count() {
    return allocations.load();
}

}  // namespace alloc_counter

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would terminate the program, so the failure becomes
    // null here.
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
