// The benchmarks compare kro with its peer by thread CPU time: on a shared
// machine wall time mostly measures the other processes, and both sides run
// on the calling thread.
#pragma once

#include <ctime>

namespace kro_bench {

inline double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace kro_bench
