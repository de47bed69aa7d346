// kro against its peer as a user would measure it: both sides run the same
// work alternately, round after round, in one process (the side that goes
// first changes every round, so neither always finds the caches the other
// left), and the result is the median of the per-round ratios, printed with
// the machine's load average. A ratio taken while other work shares the
// machine is no evidence: under load the peer often slows more than kro.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ThreadCpu.h"

namespace kro_bench {

// The one-minute load average, or -1 where the system does not tell.
inline double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = -1;
    if (!(in >> load)) return -1;
    return load;
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs kro() and peer() alternately once per benchmark iteration, timing
// each in thread CPU time, and reports the medians as counters:
//   kro_ms, <peer>_ms   median time of one run of each side
//   <peer>_over_kro     median of the per-round ratios (the figure to quote)
//   ratio_lo, ratio_hi  the lowest and highest round
//   load                the load average at the end of the run
// A line with the same figures goes to standard error, so a run's output
// can be quoted as it stands. resetKro() and resetPeer() run untimed before
// each side, for work that changes its own input (an in-place transform).
template <typename Kro, typename Peer, typename ResetKro, typename ResetPeer>
void SideBySide(benchmark::State& state, const char* name, const std::string& peerName, Kro&& kro,
                Peer&& peer, ResetKro&& resetKro, ResetPeer&& resetPeer) {
    std::vector<double> k, p, r;
    const double loadBefore = LoadAverage();
    bool kroFirst = true;
    for (auto _ : state) {
        double tk, tp;
        const auto timeKro = [&] {
            resetKro();
            const double t0 = ThreadCpuSeconds();
            kro();
            return ThreadCpuSeconds() - t0;
        };
        const auto timePeer = [&] {
            resetPeer();
            const double t0 = ThreadCpuSeconds();
            peer();
            return ThreadCpuSeconds() - t0;
        };
        if (kroFirst) {
            tk = timeKro();
            tp = timePeer();
        } else {
            tp = timePeer();
            tk = timeKro();
        }
        kroFirst = !kroFirst;
        k.push_back(tk);
        p.push_back(tp);
        r.push_back(tp / tk);
    }
    const double load = std::max(loadBefore, LoadAverage());
    const double ratio = Median(r);
    state.counters["kro_ms"] = Median(k) * 1000;
    state.counters[peerName + "_ms"] = Median(p) * 1000;
    state.counters[peerName + "_over_kro"] = ratio;
    state.counters["ratio_lo"] = r.empty() ? 0 : *std::min_element(r.begin(), r.end());
    state.counters["ratio_hi"] = r.empty() ? 0 : *std::max_element(r.begin(), r.end());
    state.counters["load"] = load;
    std::fprintf(stderr,
                 "%s: median %s/kro %.2fx over %zu rounds (%.2fx..%.2fx), kro %.2f ms, %s %.2f "
                 "ms, load average %.2f%s\n",
                 name, peerName.c_str(), ratio, r.size(), state.counters["ratio_lo"].value,
                 state.counters["ratio_hi"].value, Median(k) * 1000, peerName.c_str(),
                 Median(p) * 1000, load, load >= 1 ? " (machine busy: not evidence)" : "");
}

template <typename Kro, typename Peer>
void SideBySide(benchmark::State& state, const char* name, const std::string& peerName, Kro&& kro,
                Peer&& peer) {
    SideBySide(
        state, name, peerName, kro, peer, [] {}, [] {});
}

}  // namespace kro_bench
