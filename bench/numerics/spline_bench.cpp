// TCurveFit::CubicSpline at 1,000,000 sorted points over 1,000 knots side by
// side with GSL's natural cubic spline evaluated with an accelerator. Both
// prepare their tables outside the timing. Above 1 kro is faster; the goal
// is gsl/kro >= 1.
#include <benchmark/benchmark.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_spline.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "../SideBySide.h"
#include "kro/numerics/Math2.h"

namespace {

// kPoints evaluations over kKnots knots per timed round.
constexpr int kKnots = 1000, kPoints = 1000000;

void BM_CubicSpline_vs_GSL(benchmark::State& state) {
    std::mt19937_64 rng(1000);
    std::uniform_real_distribution<double> step(0.5, 1.5), u(0, 1);
    std::vector<double> kx, ky;
    // Knots start at 0 with gaps drawn from 0.5 to 1.5, so x strictly increases, as
    // gsl_spline_init needs. With 1,000 knots the last lies near 1,000.
    double x = 0;
    for (int i = 0; i < kKnots; ++i) {
        kx.push_back(x);
        ky.push_back(std::sin(x * 0.05) + 0.1 * u(rng));
        x += step(rng);
    }
    std::vector<double> at;
    // The points lie in [0, last knot), inside the knots. Sorting them makes each lookup fall in
    // the same interval as the one before or a later one, which GSL's accelerator caches.
    for (int i = 0; i < kPoints; ++i) at.push_back(kx.back() * u(rng));
    std::sort(at.begin(), at.end());

    kro::Math2::TCurveFit fit;
    for (int i = 0; i < kKnots; ++i)
        fit.EnterStatValue(kx[static_cast<std::size_t>(i)], ky[static_cast<std::size_t>(i)]);
    // kro's table is built once, here, outside the timing, just as gsl_spline_init prepares GSL's
    // below.
    fit.PrepareSpline();
    // With the handler off, GSL reports errors through return codes instead of aborting.
    gsl_set_error_handler_off();
    gsl_interp_accel* acc = gsl_interp_accel_alloc();
    gsl_spline* spline = gsl_spline_alloc(gsl_interp_cspline, kKnots);
    gsl_spline_init(spline, kx.data(), ky.data(), kKnots);
    std::vector<double> a(at.size()), b(at.size());
    kro_bench::SideBySide(
        state, "CubicSpline 1e6 sorted points, 1000 knots", "gsl",
        [&] {
            for (std::size_t i = 0; i < at.size(); ++i) a[i] = fit.CubicSpline(at[i]);
            benchmark::DoNotOptimize(a[kPoints / 2]);
        },
        [&] {
            for (std::size_t i = 0; i < at.size(); ++i) b[i] = gsl_spline_eval(spline, at[i], acc);
            benchmark::DoNotOptimize(b[kPoints / 2]);
        });
    double worst = 0;
    // The absolute difference at every point, taken after the last timed round of both sides.
    for (std::size_t i = 0; i < at.size(); ++i) worst = std::max(worst, std::fabs(a[i] - b[i]));
    std::fprintf(stderr, "CubicSpline: largest difference from GSL %.2g\n", worst);
    gsl_spline_free(spline);
    gsl_interp_accel_free(acc);
}

}  // namespace

BENCHMARK(BM_CubicSpline_vs_GSL)->Iterations(20)->Unit(benchmark::kMillisecond);
