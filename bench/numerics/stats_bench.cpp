// Statistics side by side with their peers in one run: the distribution
// functions and quantiles of Statis against Boost.Math (default policies),
// CalcEigVec and CalcPrincComp against Eigen's SelfAdjointEigenSolver, and
// GRandom against std::normal_distribution over std::mt19937_64. Each pair
// runs alternately round after round (SideBySide.h) and prints the median
// ratio peer/kro with the load average: above 1 kro is faster.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "../SideBySide.h"
#include "kro/numerics/Math1.h"
#include "kro/numerics/Math2.h"
#include "kro/numerics/Statis.h"
#include "kro/runtime/Random.h"
#include "numerics/Math2_jacobi_plain.h"

namespace {

namespace S = kro::Statis;
namespace bm = boost::math;

// Calls per timed round on each side; PrintDeviation checks every 97th of them.
constexpr int kCalls = 1000000;
// Degrees of freedom from 1 to 1000, so both small and large values are covered.
constexpr std::int32_t kDfs[8] = {1, 2, 3, 5, 10, 30, 100, 1000};

// The calls of one distribution: p uniform in [1e-6, 1 - 1e-6] from a fixed
// seed, degrees of freedom cycling through kDfs (F: all 64 pairs), and x
// Boost's quantile of p, where the integrals are evaluated.
struct Calls {
    // Parallel vectors, with element i holding one call's inputs.
    std::vector<double> p, x;
    std::vector<std::int32_t> df1, df2;
};

template <class BoostDist>
Calls MakeCalls(int dfs, BoostDist make) {
    std::mt19937_64 rng(15);
    std::uniform_real_distribution<double> u(1e-6, 1 - 1e-6);
    Calls c;
    for (int i = 0; i < kCalls; ++i) {
        const double p = u(rng);
        // dfs says how many degrees of freedom are used; unused ones stay 0, which Normal ignores.
        // df1 cycles every 8 calls, and df2 changes every 8, so all 64 (df1, df2) pairs repeat
        // every 64 calls.
        const std::int32_t a = dfs > 0 ? kDfs[i % 8] : 0;
        const std::int32_t b = dfs > 1 ? kDfs[(i / 8) % 8] : 0;
        c.p.push_back(p);
        c.df1.push_back(a);
        c.df2.push_back(b);
        // Integrals are evaluated at this x, so their expected value is p.
        c.x.push_back(bm::quantile(make(a, b), p));
    }
    return c;
}

// The largest deviation from Boost: integrals relative to the tail they lie
// in, quantiles relative to their size (absolute below 1, where quantiles
// near the centre are close to 0).
template <class Kro, class Peer>
void PrintDeviation(const char* name, bool quantile, Kro kro, Peer peer) {
    double worst = 0;
    // Indices 0, 97, 194, ... give 10,310 samples of the 1,000,000 calls.
    for (int i = 0; i < kCalls; i += 97) {
        const double a = kro(i), b = peer(i);
        // For a quantile, the scale is |b| but at least 1, e.g. 1e-4 for b = 5 and deviation 5e-4.
        // For an integral, it is the smaller tail, e.g. 0.001 for b = 0.999. Adding 1e-300 keeps a
        // zero tail from dividing by zero.
        const double scale = quantile ? std::max(std::fabs(b), 1.0) : std::min(b, 1 - b) + 1e-300;
        worst = std::max(worst, std::fabs(a - b) / scale);
    }
    std::fprintf(stderr, "%s: largest deviation from Boost %.2g (%s)\n", name, worst,
                 quantile ? "relative, absolute below 1" : "relative to the smaller tail");
}

template <class Dist>
void Compare(benchmark::State& state, const char* name, int dfs, bool quantile, Dist make,
             double (*kroFn)(const Calls&, int)) {
    // Keyed by dfs only (0, 1 or 2). A slot is built on first use and reused by every later
    // benchmark with the same count. It is also rebuilt whenever name is empty.
    static std::vector<Calls> cache(3);
    Calls& c = cache[static_cast<std::size_t>(dfs)];
    if (c.p.empty() || name[0] == 0) c = MakeCalls(dfs, make);
    double sink = 0;
    // Both loops add to sink and run over the same calls in the same order.
    auto kro = [&] {
        for (int i = 0; i < kCalls; ++i) sink += kroFn(c, i);
    };
    // The peer builds its distribution object inside the timed loop, once per call.
    auto peer = [&] {
        for (int i = 0; i < kCalls; ++i) {
            const auto d =
                make(c.df1[static_cast<std::size_t>(i)], c.df2[static_cast<std::size_t>(i)]);
            sink += quantile ? bm::quantile(d, c.p[static_cast<std::size_t>(i)])
                             : bm::cdf(d, c.x[static_cast<std::size_t>(i)]);
        }
    };
    // Checked once, untimed, before any timing.
    PrintDeviation(
        name, quantile, [&](int i) { return kroFn(c, i); },
        [&](int i) {
            const auto d =
                make(c.df1[static_cast<std::size_t>(i)], c.df2[static_cast<std::size_t>(i)]);
            return quantile ? bm::quantile(d, c.p[static_cast<std::size_t>(i)])
                            : bm::cdf(d, c.x[static_cast<std::size_t>(i)]);
        });
    // SideBySide runs kro and the peer alternately, round after round.
    kro_bench::SideBySide(state, name, "boost", kro, peer);
    benchmark::DoNotOptimize(sink);
}

// Each maker takes two degrees of freedom and ignores the ones its distribution lacks, so all four
// fit Compare's single signature.
auto Normal = [](std::int32_t, std::int32_t) { return bm::normal_distribution<double>(); };
auto StudentT = [](std::int32_t a, std::int32_t) { return bm::students_t_distribution<double>(a); };
auto Chi2 = [](std::int32_t a, std::int32_t) { return bm::chi_squared_distribution<double>(a); };
auto FisherF = [](std::int32_t a, std::int32_t b) {
    return bm::fisher_f_distribution<double>(a, b);
};

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

void BM_NormalIntegral(benchmark::State& s) {
    Compare(s, "normal integral", 0, false, Normal,
            [](const Calls& c, int i) { return S::nDistriIntegral(c.x[At(i)]); });
}
void BM_NormalQuantile(benchmark::State& s) {
    Compare(s, "normal quantile", 0, true, Normal,
            [](const Calls& c, int i) { return S::nDistriQuantile(c.p[At(i)]); });
}
void BM_TIntegral(benchmark::State& s) {
    Compare(s, "t integral", 1, false, StudentT,
            [](const Calls& c, int i) { return S::tDistriIntegral(c.x[At(i)], c.df1[At(i)]); });
}
void BM_TQuantile(benchmark::State& s) {
    Compare(s, "t quantile", 1, true, StudentT,
            [](const Calls& c, int i) { return S::tDistriQuantile(c.p[At(i)], c.df1[At(i)]); });
}
void BM_Chi2Integral(benchmark::State& s) {
    Compare(s, "chi2 integral", 1, false, Chi2,
            [](const Calls& c, int i) { return S::chi2DistriIntegral(c.x[At(i)], c.df1[At(i)]); });
}
void BM_Chi2Quantile(benchmark::State& s) {
    Compare(s, "chi2 quantile", 1, true, Chi2,
            [](const Calls& c, int i) { return S::chi2DistriQuantile(c.p[At(i)], c.df1[At(i)]); });
}
void BM_FIntegral(benchmark::State& s) {
    Compare(s, "F integral", 2, false, FisherF, [](const Calls& c, int i) {
        return S::FDistriIntegral(c.x[At(i)], c.df1[At(i)], c.df2[At(i)]);
    });
}
void BM_FQuantile(benchmark::State& s) {
    Compare(s, "F quantile", 2, true, FisherF, [](const Calls& c, int i) {
        return S::FDistriQuantile(c.p[At(i)], c.df1[At(i)], c.df2[At(i)]);
    });
}

// The search as first written: a bracket around the classic first guess,
// widened by halves, then plain bisection until F(x) is within 1e-8 of p in
// its tail (or the bracket is down to neighbouring doubles). The baseline
// that kro's Halley steps are measured against.
double LiteralSearch(double p, double x0, double w, bool positive,
                     double (*F)(double, const Calls&, int), const Calls& c, int i) {
    // The bracket is centred on the first guess. For a positive distribution, its lower end is
    // clamped to 0.
    double lo = x0 - w, hi = x0 + w;
    if (positive && lo < 0) lo = 0;
    // The tolerance is relative to the smaller tail: p = 0.01 gives 1e-10.
    const double tol = 1e-8 * std::min(p, 1 - p);
    // Each pass moves lo down by half the bracket width, so the bracket grows by 1.5 times per
    // pass until F(lo) <= p. The same is done for hi, upward, until F(hi) >= p. Each search is
    // capped at 3,000 passes.
    for (int n = 0; n < 3000 && F(lo, c, i) > p; ++n) lo -= std::fabs(hi - lo) / 2;
    if (positive && lo < 0) lo = 0;
    for (int n = 0; n < 3000 && F(hi, c, i) < p; ++n) hi += std::fabs(hi - lo) / 2;
    double mid = lo;
    for (int n = 0; n < 3000; ++n) {
        mid = lo + (hi - lo) / 2;
        // Once lo and hi are neighbouring doubles, the midpoint equals one of them and the loop
        // stops.
        if (mid <= lo || mid >= hi) break;
        const double f = F(mid, c, i);
        // The search keeps F(lo) <= p < F(hi), moving whichever end the midpoint replaces.
        if (std::fabs(f - p) <= tol) break;
        (f <= p ? lo : hi) = mid;
    }
    return mid;
}

void BM_TQuantileLiteral(benchmark::State& s) {
    Compare(s, "t quantile, literal search", 1, true, StudentT, [](const Calls& c, int i) {
        const double p = c.p[At(i)];
        // The first guess is the normal quantile, with half-width max(0.1 |z|, 0.1): z = 2 gives
        // 0.2.
        const double z = S::nDistriQuantile(p);
        return LiteralSearch(
            p, z, std::max(0.1 * std::fabs(z), 0.1), false,
            [](double x, const Calls& cc, int k) { return S::tDistriIntegral(x, cc.df1[At(k)]); },
            c, i);
    });
}

void BM_Chi2QuantileLiteral(benchmark::State& s) {
    Compare(s, "chi2 quantile, literal search", 1, true, Chi2, [](const Calls& c, int i) {
        const double p = c.p[At(i)];
        const double v = c.df1[At(i)];
        const double z = S::nDistriQuantile(p);
        // The Wilson–Hilferty guess. For v = 1 and p = 0.5 (z = 0), it gives (7/9)^3 ≈ 0.470, with
        // half-width 0.2 * 0.470 ≈ 0.094.
        const double x0 =
            std::max(0.0, v * std::pow(1 - 2 / (9 * v) + z * std::sqrt(2 / (9 * v)), 3));
        return LiteralSearch(
            p, x0, 0.2 * std::max(x0, 0.1), true,
            [](double x, const Calls& cc, int k) {
                return S::chi2DistriIntegral(x, cc.df1[At(k)]);
            },
            c, i);
    });
}

using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// The fixed seed gives the same matrix on each call, so both eigen benchmarks share their input.
// The upper triangle is drawn and mirrored.
RowMajor RandomSymmetric(int n) {
    std::mt19937_64 rng(200);
    std::normal_distribution<double> g;
    RowMajor a(n, n);
    for (int r = 0; r < n; ++r)
        for (int c = r; c < n; ++c) a(r, c) = a(c, r) = g(rng);
    return a;
}

void BM_EigVec200(benchmark::State& state) {
    // One thread for Eigen, so its timing compares with kro's single-threaded rotations.
    Eigen::setNbThreads(1);
    const int n = 200;
    const RowMajor a = RandomSymmetric(n);
    kro::Matrix::TMatrix m(n, n);
    // Bit for bit the plain rotations, or the timing means nothing.
    {
        // The row-major data are copied straight in. For a symmetric matrix, the order of rows and
        // columns does not matter.
        std::copy(a.data(), a.data() + n * n, m.Data());
        kro::Math2::CalcEigVec(&m);
        std::vector<double> plain(a.data(), a.data() + n * n), d, v;
        kro::math2_detail::JacobiPlain(plain, n, d, v);
        for (int k = 0; k < n; ++k) {
            // Column 0 of the eigen result holds the k-th eigenvalue, and columns 1..n hold the
            // k-th vector. In v, component j of vector k is at j * n + k. Every comparison is
            // exact.
            bool same = kro::Math2::GetEigenResult(k + 1, 0) == d[At(k)];
            for (int j = 0; j < n && same; ++j)
                same = kro::Math2::GetEigenResult(k + 1, j + 1) == v[At(j * n + k)];
            if (!same) {
                // A mismatch stops the benchmark before any timing.
                state.SkipWithError("CalcEigVec differs from the plain rotations");
                return;
            }
        }
    }
    Eigen::SelfAdjointEigenSolver<RowMajor> solver;
    kro_bench::SideBySide(
        state, "CalcEigVec 200 x 200", "eigen",
        [&] {
            // Each round reloads the same matrix into m before CalcEigVec, so every round starts
            // from the same input.
            std::copy(a.data(), a.data() + n * n, m.Data());
            kro::Math2::CalcEigVec(&m);
        },
        [&] { solver.compute(a, Eigen::ComputeEigenvectors); });
}

void BM_EigVec200Plain(benchmark::State& state) {
    const int n = 200;
    const RowMajor a = RandomSymmetric(n);
    // Eigen's thread count is left as it is here; only BM_EigVec200 sets it to 1.
    Eigen::SelfAdjointEigenSolver<RowMajor> solver;
    std::vector<double> plain, d, v;
    kro_bench::SideBySide(
        state, "plain Jacobi rotations 200 x 200", "eigen",
        [&] {
            plain.assign(a.data(), a.data() + n * n);
            kro::math2_detail::JacobiPlain(plain, n, d, v);
        },
        [&] { solver.compute(a, Eigen::ComputeEigenvectors); });
}

void BM_PrincComp(benchmark::State& state) {
    const int rows = 10000, cols = 50;
    std::mt19937_64 rng(50);
    std::normal_distribution<double> g;
    RowMajor x(rows, cols);
    for (int r = 0; r < rows; ++r) {
        // One shared draw per row. It enters with weight c % 5, so columns 0, 5, 10, ... lack it,
        // and all the others are correlated through it.
        double shared = g(rng);
        // The mean is 3 in every column, and the noise has a standard deviation of 1, 2 or 3 (c %
        // 3), so the centring matters.
        for (int c = 0; c < cols; ++c) x(r, c) = 3 + shared * (c % 5) + g(rng) * (1 + c % 3);
    }
    kro::Matrix::TMatrix data(cols, rows);
    // Row-major data copied into a TMatrix made with (cols, rows).
    std::copy(x.data(), x.data() + rows * cols, data.Data());
    Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver;
    kro_bench::SideBySide(
        state, "CalcPrincComp 10000 x 50", "eigen",
        [&] { kro::Math2::CalcPrincComp(&data, 1, cols, 1, rows, 1); },
        [&] {
            // The peer's own work, all timed: centre each column, form the sample covariance with
            // rows - 1, then solve for its eigenvalues and vectors.
            const Eigen::MatrixXd centred = x.rowwise() - x.colwise().mean();
            const Eigen::MatrixXd cov = (centred.transpose() * centred) / double(rows - 1);
            solver.compute(cov, Eigen::ComputeEigenvectors);
        });
}

void BM_GRandom(benchmark::State& state) {
    constexpr int kDraws = 10000000;
    std::mt19937_64 rng(1);
    std::normal_distribution<double> normal;
    double sink = 0;
    // Seeded once, before all rounds, so kro's stream goes on from one round to the next, as the
    // std engine's does.
    kro::platform::RandSeed = 1;
    kro_bench::SideBySide(
        state, "GRandom, 10,000,000 draws", "std",
        [&] {
            for (int i = 0; i < kDraws; ++i) sink += kro::Math1::GRandom();
        },
        [&] {
            for (int i = 0; i < kDraws; ++i) sink += normal(rng);
        });
    benchmark::DoNotOptimize(sink);
}

}  // namespace

BENCHMARK(BM_NormalIntegral)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalQuantile)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TIntegral)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TQuantile)->Iterations(5)->Unit(benchmark::kMillisecond);
// The literal searches get 3 rounds, not 5.
BENCHMARK(BM_TQuantileLiteral)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chi2Integral)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chi2Quantile)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chi2QuantileLiteral)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FIntegral)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FQuantile)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EigVec200)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EigVec200Plain)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrincComp)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GRandom)->Iterations(5)->Unit(benchmark::kMillisecond);
