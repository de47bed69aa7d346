// MeanDistanceKNN over 10,000 objects of 10 variables with K = 10 side by
// side with a brute-force loop written for speed (squared distances, a
// K-slot insertion list, roots of the winners, summed in ascending order),
// and FindNearestNeighbors for 1,000 targets beside the same loop. Both
// sides' results are compared first. Above 1 kro is faster; the goal is
// floor/kro of at least 1/1.5.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "../SideBySide.h"
#include "kro/numerics/Math2.h"

namespace {

// kRows * kCols = 100,000 doubles in all; kK is the K both sides use, and kTargets is how many
// points the second benchmark looks up.
constexpr std::int32_t kRows = 10000, kCols = 10, kK = 10, kTargets = 1000;

// The same numbers are held twice: m feeds kro's calls, and x is a flat row-major copy for the
// loops, with row j starting at x[j * kCols].
struct Data {
    kro::Matrix::TMatrix m{kCols, kRows};
    std::vector<double> x;
    Data() {
        std::mt19937_64 rng(10000);
        std::uniform_real_distribution<double> u(0, 1);
        for (std::int32_t i = 0; i < kRows * kCols; ++i) x.push_back(u(rng));
        std::copy(x.begin(), x.end(), m.Data());
    }
};

const Data& Input() {
    static const Data d;
    return d;
}

// The K smallest squared distances from point p to every row, ascending.
void Nearest(const std::vector<double>& x, const double* p, double* best) {
    // Every slot starts at infinity, so the first K rows always get in, since any finite squared
    // distance is smaller.
    std::fill(best, best + kK, INFINITY);
    for (std::int32_t j = 0; j < kRows; ++j) {
        const double* q = x.data() + static_cast<std::size_t>(j) * kCols;
        double s = 0;
        for (std::int32_t c = 0; c < kCols; ++c) s += (p[c] - q[c]) * (p[c] - q[c]);
        // Testing against the current K-th best first lets most of the 10,000 rows be dropped
        // after a single compare.
        if (s >= best[kK - 1]) continue;
        std::int32_t k = kK - 1;
        // An insertion step: larger entries move one slot right until s fits, and the old last
        // entry falls off, so best stays ascending. Example: best {1, 4, 9} and s = 2 gives {1, 2,
        // 4}.
        while (k > 0 && best[k - 1] > s) {
            best[k] = best[k - 1];
            --k;
        }
        best[k] = s;
    }
}

void FloorMeans(const std::vector<double>& x, std::vector<double>& mean) {
    double best[kK];
    for (std::int32_t i = 0; i < kRows; ++i) {
        // The row itself is among the rows scanned, so its own zero distance always takes best[0].
        Nearest(x, x.data() + static_cast<std::size_t>(i) * kCols, best);
        double sum = 0;
        // best is ascending, so the roots are added smallest first. The comparison below counts
        // any bit difference, so this order of summation matters.
        for (const double b : best) sum += std::sqrt(b);
        mean[static_cast<std::size_t>(i)] = sum / kK;
    }
}

void BM_MeanDistanceKNN_vs_BruteForce(benchmark::State& state) {
    const Data& d = Input();
    kro::Vector::TVector mean(kRows);
    std::vector<double> floor(kRows);
    // This untimed call fills mean for the check. The timed rounds then write into the same
    // vectors.
    kro::Math2::MeanDistanceKNN(&d.m, kK, 1, kRows, &mean);
    FloorMeans(d.x, floor);
    std::int32_t differ = 0;
    // An exact compare: a mean that is off by one unit in the last place still counts as
    // differing.
    for (std::int32_t i = 0; i < kRows; ++i) differ += mean.Data()[i] != floor[i];
    if (differ != 0)
        std::fprintf(stderr, "MeanDistanceKNN: %d means differ from the floor's\n", differ);
    kro_bench::SideBySide(
        state, "MeanDistanceKNN 10,000 x 10, K = 10", "floor",
        [&] { kro::Math2::MeanDistanceKNN(&d.m, kK, 1, kRows, &mean); },
        [&] { FloorMeans(d.x, floor); });
}

void BM_FindNearestNeighbors_vs_BruteForce(benchmark::State& state) {
    const Data& d = Input();
    std::mt19937_64 rng(1000);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> targets(static_cast<std::size_t>(kTargets) * kCols);
    for (double& t : targets) t = u(rng);
    kro::Vector::TVector target(kCols);
    kro::Matrix::TMatrix result(2, kK);
    double sink = 0;
    kro_bench::SideBySide(
        state, "FindNearestNeighbors 1,000 targets in 10,000 x 10, K = 10", "floor",
        [&] {
            for (std::int32_t t = 0; t < kTargets; ++t) {
                std::copy_n(targets.data() + static_cast<std::size_t>(t) * kCols, kCols,
                            target.Data());
                kro::Math2::FindNearestNeighbors(kK, &d.m, 1, kRows, &target, &result);
                // Adding one element of the result into sink keeps the calls from being optimised
                // away.
                sink += result.GetVal(2, 1);
            }
        },
        [&] {
            double best[kK];
            for (std::int32_t t = 0; t < kTargets; ++t) {
                Nearest(d.x, targets.data() + static_cast<std::size_t>(t) * kCols, best);
                // The loop side adds only the root of the nearest distance. That is enough to keep
                // its work observable.
                sink += std::sqrt(best[0]);
            }
        });
    benchmark::DoNotOptimize(sink);
}

BENCHMARK(BM_MeanDistanceKNN_vs_BruteForce)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNearestNeighbors_vs_BruteForce)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
