// SPDX-License-Identifier: MIT
// Counts heap allocations made through the global operator new while
// counting is switched on. The test binary has one replacement of the global
// operator new (alloc_counter.cpp); every test that proves a path allocates
// nothing uses this one instead of defining its own.
#pragma once

#include <cstddef>

namespace alloc_counter {

void start();  // resets the count and switches counting on
void stop();
std::size_t count();

// Counts for the lifetime of the guard.
class Scope {
public:
    Scope() { start(); }
    ~Scope() { stop(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

}  // namespace alloc_counter
