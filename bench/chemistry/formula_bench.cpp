// The formula search by exact mass against the plain odometer walk that
// visits every combination. Both must give the same solutions in the same
// order; the counter "speedup" is the walk's time over kro's.
#include <chrono>

#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "../ThreadCpu.h"
#include "kro/chemistry/CData.h"
#include "kro/chemistry/cform.h"

using kro::cform::TFormulaRec;

namespace {

// An element by atomic number with the inclusive range of its count.
struct Range {
    int z, lo, hi;
};
// C 0..60, H 0..120, N 0..10, O 0..20, S 0..4, P 0..4: 42.6 million combinations.
const std::vector<Range> kRanges = {{6, 0, 60}, {1, 0, 120}, {7, 0, 10},
                                    {8, 0, 20}, {16, 0, 4},  {15, 0, 4}};
constexpr double kMass = 500.0;
// A combination matches when its mass differs from kMass by strictly less than this.
constexpr double kTolerance = 0.005;

using Solutions = std::vector<std::vector<int>>;

// Every combination from the upper bounds down, the last element fastest.
Solutions literalWalk() {
    const int n = static_cast<int>(kRanges.size());
    std::vector<double> w(n);
    std::vector<int> c(n);
    for (int k = 0; k < n; ++k) {
        w[k] = kro::CData::ExactAtWeight(kRanges[k].z);
        c[k] = kRanges[k].hi;
    }
    Solutions hits;
    for (;;) {
        double sum = 0.0;
        for (int k = 0; k < n; ++k) sum += w[k] * c[k];
        // The mass is summed afresh for each of the 61 x 121 x 11 x 21 x 5 x 5 = 42,625,275
        // combinations.
        if (std::fabs(sum - kMass) < kTolerance) hits.push_back(c);
        // Odometer step: the last counter goes down; below its lower bound it resets to hi and the
        // one before it goes down. With two ranges 0..1 the order is (1,1), (1,0), (0,1), (0,0).
        int k = n - 1;
        for (; k >= 0; --k) {
            if (--c[k] >= kRanges[k].lo) break;
            c[k] = kRanges[k].hi;
        }
        // Every counter wrapped, so all combinations have been visited.
        if (k < 0) return hits;
    }
}

Solutions kroSearch() {
    TFormulaRec lower, upper, result;
    lower.NumAtoms = upper.NumAtoms = static_cast<int>(kRanges.size());
    // TFormulaRec's arrays are used from index 1, hence kRanges[i - 1].
    for (int i = 1; i <= upper.NumAtoms; ++i) {
        const Range& r = kRanges[i - 1];
        lower.AtNum[i] = upper.AtNum[i] = static_cast<std::uint8_t>(r.z);
        // The counts and weights are cast to uint8_t; the largest count here, 120, fits.
        lower.AtWgt[i] = upper.AtWgt[i] = static_cast<std::uint8_t>(kro::CData::IntAtWeight(r.z));
        lower.AtCnt[i] = static_cast<std::uint8_t>(r.lo);
        upper.AtCnt[i] = static_cast<std::uint8_t>(r.hi);
    }
    kro::cform::TFormulaSearch search;
    search.InitFindFormula(kMass, kTolerance, lower, upper);
    Solutions hits;
    // Each call yields the next solution until none is left; the order is compared with the
    // walk's.
    while (search.FindFormulaExactMass(false, result)) {
        std::vector<int> counts;
        for (int i = 1; i <= result.NumAtoms; ++i) counts.push_back(result.AtCnt[i]);
        hits.push_back(counts);
    }
    return hits;
}

// The walk takes a good fraction of a second: it is timed once per run.
struct Baseline {
    Solutions hits;
    double seconds = 0.0;
};
const Baseline& baseline() {
    static const Baseline b = [] {
        Baseline r;
        const double t0 = kro_bench::ThreadCpuSeconds();
        r.hits = literalWalk();
        r.seconds = kro_bench::ThreadCpuSeconds() - t0;
        return r;
    }();
    return b;
}

void BM_FormulaExactMassSearch(benchmark::State& state) {
    const Baseline& base = baseline();
    // Checked once before timing: a difference in count, values or order skips the benchmark.
    if (kroSearch() != base.hits) {
        state.SkipWithError("kro's solutions differ from the literal walk");
        return;
    }
    double total = 0.0;
    std::size_t found = 0;
    for (auto _ : state) {
        const double t0 = kro_bench::ThreadCpuSeconds();
        const Solutions hits = kroSearch();
        total += kro_bench::ThreadCpuSeconds() - t0;
        found = hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["solutions"] = static_cast<double>(found);
    state.counters["literal_ms"] = base.seconds * 1e3;
    // The walk's single timing over kro's mean time per iteration.
    state.counters["speedup"] = base.seconds / (total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FormulaExactMassSearch)->Unit(benchmark::kMillisecond);

void BM_FormulaExactMassLiteralWalk(benchmark::State& state) {
    for (auto _ : state) {
        const Solutions hits = literalWalk();
        benchmark::DoNotOptimize(hits.data());
    }
}
// One iteration, since one walk already takes a good fraction of a second.
BENCHMARK(BM_FormulaExactMassLiteralWalk)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
