// Running out of memory on demand: a replacement of the global operator new
// and operator new[] for one test program. It passes every request on to the
// allocator it replaces (the sanitizer's or the C++ runtime's, found with
// dlsym), so the checks of that allocator stay in force, and it fails exactly
// one request only while a FailingAllocation is alive: nothing depends on the
// machine's memory.
//
// Include this header in exactly ONE source file of a test program: it
// defines the replacements.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace kro::test {

namespace failing_allocation {
// Requests still to be granted before the next one fails; 0 when disarmed.
inline int countdown = 0;
inline bool fired = false;       // in the current FailingAllocation scope
inline bool firedInRun = false;  // in any scope since FailEachAllocation's last run began

using NewFunction = void* (*)(std::size_t);

// The allocator function this program's replacement stands in front of.
inline NewFunction Next(const char* symbolName) {
    void* symbol = dlsym(RTLD_NEXT, symbolName);
    if (symbol == nullptr) std::abort();
    NewFunction f = nullptr;
    std::memcpy(&f, &symbol, sizeof f);
    return f;
}

inline void* Allocate(std::size_t size, NewFunction next) {
    if (countdown > 0 && --countdown == 0) {
        fired = true;
        firedInRun = true;
        throw std::bad_alloc();
    }
    return next(size);
}
}  // namespace failing_allocation

// Fails the k-th request for memory made while it is alive (and only that
// one).
class FailingAllocation {
public:
    explicit FailingAllocation(int k) {
        failing_allocation::fired = false;
        failing_allocation::countdown = k;
    }
    ~FailingAllocation() { failing_allocation::countdown = 0; }
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    static bool Fired() { return failing_allocation::fired; }
};

// Calls attempt(k) for k = 1, 2, ...: attempt builds fresh objects, runs one
// or more routines, each inside its own FailingAllocation(k), and checks the
// outcomes. Stops after the first run in which no request failed (every
// routine then had all the memory it asked for) and returns how many runs saw
// a failure.
template <class Attempt>
int FailEachAllocation(Attempt&& attempt) {
    int k = 1;
    for (; k <= 64; ++k) {
        SCOPED_TRACE(testing::Message() << "allocation " << k << " fails");
        failing_allocation::firedInRun = false;
        attempt(k);
        if (!failing_allocation::firedInRun) break;
    }
    return k - 1;
}

}  // namespace kro::test

void* operator new(std::size_t size) {
    static const auto next = kro::test::failing_allocation::Next("_Znwm");
    return kro::test::failing_allocation::Allocate(size, next);
}
// Sanitizers serve arrays apart from single objects, so both are replaced.
void* operator new[](std::size_t size) {
    static const auto next = kro::test::failing_allocation::Next("_Znam");
    return kro::test::failing_allocation::Allocate(size, next);
}
