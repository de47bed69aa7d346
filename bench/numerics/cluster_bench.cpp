// AgglomClustering of 3,000 objects with 10 variables (fixed seed, uniform)
// for every method: single, complete and average linkage on Euclidean
// distances, Ward on squared Euclidean distances, flexible with alpha 0.75.
// The peer is scipy's linkage, which runs in another process: this program
// writes the data (cluster_bench_data.txt) and, per method, kro's CPU time
// and heights (cluster_bench_kro.txt) into the working folder, and
// bench/numerics/cluster_scipy.py times scipy on the same data, checks the
// heights and prints the ratios (make bench runs both).
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "../SideBySide.h"
#include "../ThreadCpu.h"
#include "kro/numerics/Math2.h"

namespace {

constexpr std::int32_t kRows = 3000, kCols = 10;

const kro::Matrix::TMatrix& Data() {
    static const auto* data = [] {
        auto* m = new kro::Matrix::TMatrix(kCols, kRows);
        std::mt19937_64 rng(3000);
        std::uniform_real_distribution<double> u(0, 1);
        for (std::int32_t i = 0; i < kRows * kCols; ++i) m->Data()[i] = u(rng);
        std::ofstream out("cluster_bench_data.txt");
        char buf[32];
        for (std::int32_t r = 0; r < kRows; ++r) {
            for (std::int32_t c = 0; c < kCols; ++c) {
                const auto end = std::to_chars(buf, buf + sizeof buf, m->Data()[r * kCols + c]);
                out << (c ? " " : "") << std::string(buf, end.ptr);
            }
            out << '\n';
        }
        return m;
    }();
    return *data;
}

struct Method {
    const char* name;
    kro::Math2::TClusterMethod method;
    kro::Matrix::TDistMode mode;
    double alpha;
};

// kro's median CPU time and heights per method, written after each run.
std::map<std::string, std::pair<double, std::vector<double>>>& Results() {
    static std::map<std::string, std::pair<double, std::vector<double>>> r;
    return r;
}

void WriteResults() {
    std::ofstream out("cluster_bench_kro.txt");
    char buf[32];
    for (const auto& [name, r] : Results()) {
        out << name << ' ' << r.first;
        for (const double h : r.second) {
            const auto end = std::to_chars(buf, buf + sizeof buf, h);
            out << ' ' << std::string(buf, end.ptr);
        }
        out << '\n';
    }
}

void BM_AgglomClustering(benchmark::State& state, Method m) {
    const auto& data = Data();
    std::vector<double> times;
    kro::Matrix::TIntMatrix tree(1, 1);
    kro::Vector::TVector merge(1), position(1);
    for (auto _ : state) {
        const double t0 = kro_bench::ThreadCpuSeconds();
        const std::int32_t rc = kro::Math2::AgglomClustering(&data, m.mode, m.method, m.alpha,
                                                             &tree, &merge, &position);
        const double t = kro_bench::ThreadCpuSeconds() - t0;
        if (rc != 0) state.SkipWithError("clustering failed");
        times.push_back(t);
        state.SetIterationTime(t);
    }
    const double median = kro_bench::Median(times);
    state.counters["kro_ms"] = median * 1000;
    state.counters["load"] = kro_bench::LoadAverage();
    Results()[m.name] = {median,
                         std::vector<double>(merge.Data(), merge.Data() + merge.GetNrOfElements())};
    WriteResults();
    std::fprintf(stderr, "AgglomClustering %s of %d x %d: kro %.1f ms, load average %.2f\n", m.name,
                 kRows, kCols, median * 1000, kro_bench::LoadAverage());
}

using kro::Math2::cmAvgLink;
using kro::Math2::cmCompleteLink;
using kro::Math2::cmFlexLink;
using kro::Math2::cmSingleLink;
using kro::Math2::cmWard;
using kro::Matrix::dmEuclid;
using kro::Matrix::dmEuclidSqr;

BENCHMARK_CAPTURE(BM_AgglomClustering, single, Method{"single", cmSingleLink, dmEuclid, 0.5})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AgglomClustering, complete, Method{"complete", cmCompleteLink, dmEuclid, 0.5})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AgglomClustering, ward, Method{"ward", cmWard, dmEuclidSqr, 0.5})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AgglomClustering, average, Method{"average", cmAvgLink, dmEuclid, 0.5})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AgglomClustering, flexible, Method{"flexible", cmFlexLink, dmEuclid, 0.75})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
