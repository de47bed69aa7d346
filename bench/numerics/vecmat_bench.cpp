// Matrix product, inversion, determinant and row sort of kro's TMatrix side
// by side with Eigen (and std::sort) in the same run. Each benchmark times
// both in every iteration and reports kro's time (the benchmark time) and the
// ratio kro / peer as the counter "ratio".
#include <benchmark/benchmark.h>
#include "../ThreadCpu.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <numeric>
#include <random>
#include <vector>

#include "kro/numerics/Matrix.h"

namespace {

// Thread CPU time: on a shared machine wall time mostly measures the other
// processes, and both sides run on this thread.
struct Clock {
    using time_point = double;
    static double now() { return kro_bench::ThreadCpuSeconds(); }
};
using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return b - a;
}

// A well-conditioned random matrix in both forms: the identity plus noise
// scaled by 1/sqrt(n) keeps every eigenvalue near 1, so the determinant of a
// large matrix stays finite instead of overflowing.
void MakeRandom(std::int32_t n, kro::Matrix::TMatrix& m, RowMajor& e, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    const double scale = 1.0 / std::sqrt(static_cast<double>(n));
    e.resize(n, n);
    for (std::int32_t r = 0; r < n; ++r) {
        for (std::int32_t c = 0; c < n; ++c) e(r, c) = u(rng) * scale + (r == c ? 1.0 : 0.0);
    }
    std::copy(e.data(), e.data() + static_cast<std::ptrdiff_t>(n) * n, m.Data());
}

// Largest element difference between a kro matrix and an Eigen one.
double MaxDifference(const kro::Matrix::TMatrix& m, const RowMajor& e) {
    const std::ptrdiff_t count = e.size();
    double worst = 0.0;
    for (std::ptrdiff_t i = 0; i < count; ++i)
        worst = std::max(worst, std::fabs(m.Data()[i] - e.data()[i]));
    return worst;
}

// A timing is only worth reporting when both sides computed the same thing.
constexpr double kTolerance = 1e-9;

void Report(benchmark::State& state, double kro, double peer) {
    state.counters["ratio"] = peer > 0 ? kro / peer : 0.0;
    state.counters["peer_ms"] =
        benchmark::Counter(peer * 1e3 / static_cast<double>(state.iterations()));
}

void BM_Multiply_vs_Eigen(benchmark::State& state) {
    Eigen::setNbThreads(1);
    const auto n = static_cast<std::int32_t>(state.range(0));
    kro::Matrix::TMatrix a(n, n), b(n, n), c(n, n);
    RowMajor ea, eb, ec(n, n);
    MakeRandom(n, a, ea, 1);
    MakeRandom(n, b, eb, 2);
    ec.noalias() = ea * eb;
    if (!a.Multiply(&b, &c) || !(MaxDifference(c, ec) < kTolerance)) {
        state.SkipWithError("kro and Eigen products differ");
        return;
    }
    double kro = 0, peer = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        a.Multiply(&b, &c);
        auto t1 = Clock::now();
        ec.noalias() = ea * eb;
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(c.Data());
        benchmark::DoNotOptimize(ec.data());
        kro += Seconds(t0, t1);
        peer += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    Report(state, kro, peer);
}
BENCHMARK(BM_Multiply_vs_Eigen)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Invert_vs_EigenPartialPivLU(benchmark::State& state) {
    Eigen::setNbThreads(1);
    const auto n = static_cast<std::int32_t>(state.range(0));
    kro::Matrix::TMatrix a(n, n), work(n, n);
    RowMajor ea, inv(n, n);
    MakeRandom(n, a, ea, 3);
    std::copy(a.Data(), a.Data() + static_cast<std::ptrdiff_t>(n) * n, work.Data());
    inv = ea.partialPivLu().inverse();
    if (!work.Invert() || !(MaxDifference(work, inv) < kTolerance)) {
        state.SkipWithError("kro and Eigen inverses differ");
        return;
    }
    double kro = 0, peer = 0;
    for (auto _ : state) {
        std::copy(a.Data(), a.Data() + static_cast<std::ptrdiff_t>(n) * n, work.Data());
        auto t0 = Clock::now();
        const bool ok = work.Invert();
        auto t1 = Clock::now();
        inv = ea.partialPivLu().inverse();
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(inv.data());
        kro += Seconds(t0, t1);
        peer += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    Report(state, kro, peer);
}
BENCHMARK(BM_Invert_vs_EigenPartialPivLU)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Determinant_vs_EigenPartialPivLU(benchmark::State& state) {
    Eigen::setNbThreads(1);
    const auto n = static_cast<std::int32_t>(state.range(0));
    kro::Matrix::TMatrix a(n, n);
    RowMajor ea;
    MakeRandom(n, a, ea, 4);
    {
        const double d = a.Determinant();
        const double de = ea.partialPivLu().determinant();
        // Compared by sign and logarithm: the value itself may be far from 1.
        if (!std::isfinite(d) || !std::isfinite(de) || d == 0.0 || (d < 0) != (de < 0) ||
            !(std::fabs(std::log(std::fabs(d)) - std::log(std::fabs(de))) < kTolerance)) {
            state.SkipWithError("kro and Eigen determinants differ");
            return;
        }
    }
    double kro = 0, peer = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        double d = a.Determinant();
        auto t1 = Clock::now();
        double de = ea.partialPivLu().determinant();
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(d);
        benchmark::DoNotOptimize(de);
        kro += Seconds(t0, t1);
        peer += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    Report(state, kro, peer);
}
BENCHMARK(BM_Determinant_vs_EigenPartialPivLU)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// SortRows by one column against std::sort of row indices by that column.
void BM_SortRows_vs_StdSortIndices(benchmark::State& state) {
    const auto rows = static_cast<std::int32_t>(state.range(0));
    const std::int32_t cols = 4;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> original(static_cast<std::size_t>(rows) * cols);
    for (double& x : original) x = u(rng);
    kro::Matrix::TMatrix m(cols, rows);
    std::vector<std::int32_t> idx(static_cast<std::size_t>(rows));
    double kro = 0, peer = 0;
    for (auto _ : state) {
        std::copy(original.begin(), original.end(), m.Data());
        std::iota(idx.begin(), idx.end(), 0);
        auto t0 = Clock::now();
        m.SortRows(2, true, 1, 1, cols, rows);
        auto t1 = Clock::now();
        std::sort(idx.begin(), idx.end(), [&](std::int32_t a, std::int32_t b) {
            return original[static_cast<std::size_t>(a) * cols + 1] <
                   original[static_cast<std::size_t>(b) * cols + 1];
        });
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(m.Data());
        benchmark::DoNotOptimize(idx.data());
        kro += Seconds(t0, t1);
        peer += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    Report(state, kro, peer);
}
BENCHMARK(BM_SortRows_vs_StdSortIndices)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
