// SingValDecomp of a 500 x 300 uniform random matrix side by side with
// Eigen's BDCSVD computing the thin U and V. The singular values are checked
// to agree before timing. Above 1 kro is faster; the goal is eigen/kro of at
// least 1/3.
#include <benchmark/benchmark.h>

#include <Eigen/SVD>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "../SideBySide.h"
#include "kro/numerics/Math2.h"

namespace {

constexpr std::int32_t kRows = 500, kCols = 300;

void BM_SingValDecomp_vs_BDCSVD(benchmark::State& state) {
    std::mt19937_64 rng(500);
    std::uniform_real_distribution<double> u(0, 1);
    Eigen::MatrixXd e(kRows, kCols);
    std::vector<double> rows(static_cast<std::size_t>(kRows) * kCols);
    for (std::int32_t r = 0; r < kRows; ++r)
        for (std::int32_t c = 0; c < kCols; ++c)
            e(r, c) = rows[static_cast<std::size_t>(r) * kCols + c] = u(rng);
    kro::Matrix::TMatrix a(kCols, kRows), v(kCols, kCols);
    kro::Vector::TVector w(kCols);
    const auto reset = [&] { std::copy(rows.begin(), rows.end(), a.Data()); };
    double sink = 0;
    // Both sides compute the same values.
    reset();
    kro::Math2::SingValDecomp(&a, &v, &w);
    Eigen::BDCSVD<Eigen::MatrixXd> check(e, Eigen::ComputeThinU | Eigen::ComputeThinV);
    std::vector<double> mine(w.Data(), w.Data() + kCols);
    std::sort(mine.begin(), mine.end(), std::greater<>());
    double worst = 0;
    for (std::int32_t j = 0; j < kCols; ++j)
        worst = std::max(worst, std::fabs(mine[j] - check.singularValues()(j)));
    if (worst > 1e-9 * check.singularValues()(0)) {
        state.SkipWithError("singular values differ from Eigen's");
        return;
    }
    kro_bench::SideBySide(
        state, "SingValDecomp 500 x 300", "eigen",
        [&] {
            kro::Math2::SingValDecomp(&a, &v, &w);
            sink += w.GetVal(1);
        },
        [&] {
            Eigen::BDCSVD<Eigen::MatrixXd> svd(e, Eigen::ComputeThinU | Eigen::ComputeThinV);
            sink += svd.singularValues()(0);
        },
        reset, [] {});
    benchmark::DoNotOptimize(sink);
}

BENCHMARK(BM_SingValDecomp_vs_BDCSVD)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
