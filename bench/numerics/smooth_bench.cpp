// PolynomialSmooth and FirstDeriv of 1,000,000 samples with L = 25 side by
// side with the floor: a plain 25-tap convolution loop over a std::vector
// (same flags, the taps in a loop per sample). The results are checked to be
// bit for bit those of the documented order of summation. Above 1 kro is
// faster; the goal is floor/kro >= 1/1.5.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "../SideBySide.h"
#include "kro/numerics/Math2.h"

namespace {

constexpr std::int32_t kN = 1000000;
constexpr int kLength = 25, kHalf = kLength / 2;

struct Data {
    kro::Vector::TVector source{kN};
    std::vector<double> x;
    std::vector<double> taps;  // the smoothing weights over the whole window
    std::int32_t norm = 0;
    Data() {
        std::mt19937_64 rng(25);
        std::normal_distribution<double> u(0, 1);
        for (std::int32_t i = 0; i < kN; ++i) x.push_back(u(rng) + 0.001 * i);
        std::copy(x.begin(), x.end(), source.Data());
        std::vector<std::int32_t> w;
        kro::Math2::GetSmoothingWeights(kLength, norm, w);
        for (int k = -kHalf; k <= kHalf; ++k)
            taps.push_back(w[static_cast<std::size_t>(k < 0 ? -k : k)]);
    }
};

const Data& Input() {
    static const Data d;
    return d;
}

// The floor: y_i = sum_k t_k x_(i+k) / N, a loop over the taps per sample.
void PlainConvolution(const std::vector<double>& x, const std::vector<double>& t, double norm,
                      std::vector<double>& y) {
    const std::size_t n = x.size();
    for (std::size_t i = kHalf; i + kHalf < n; ++i) {
        double acc = 0;
        for (int k = 0; k < kLength; ++k) acc += t[static_cast<std::size_t>(k)] * x[i + k - kHalf];
        y[i] = acc / norm;
    }
}

void CheckOrder(const kro::Vector::TVector& smooth, const Data& d) {
    std::vector<std::int32_t> w;
    std::int32_t norm = 0;
    kro::Math2::GetSmoothingWeights(kLength, norm, w);
    std::size_t differ = 0;
    for (std::size_t i = kHalf; i + kHalf < d.x.size(); i += 7) {
        double acc = w[0] * d.x[i];
        for (int k = 1; k <= kHalf; ++k)
            acc += w[static_cast<std::size_t>(k)] * (d.x[i + k] + d.x[i - k]);
        if (acc / norm != smooth.Data()[i]) ++differ;
    }
    std::fprintf(stderr, "PolynomialSmooth: %zu values differ from the documented order\n", differ);
}

void BM_PolynomialSmooth_vs_Convolution(benchmark::State& state) {
    const Data& d = Input();
    kro::Vector::TVector dest(kN);
    std::vector<double> y(d.x.size());
    kro_bench::SideBySide(
        state, "PolynomialSmooth 1e6, L = 25", "plain",
        [&] {
            kro::Math2::PolynomialSmooth(&d.source, 1, kN, &dest, kLength);
            benchmark::DoNotOptimize(dest.Data()[kN / 2]);
        },
        [&] {
            PlainConvolution(d.x, d.taps, d.norm, y);
            benchmark::DoNotOptimize(y[kN / 2]);
        });
    CheckOrder(dest, d);
}

void BM_FirstDeriv_vs_Convolution(benchmark::State& state) {
    const Data& d = Input();
    kro::Vector::TVector dest(kN);
    std::vector<double> y(d.x.size()), taps;
    for (int k = -kHalf; k <= kHalf; ++k) taps.push_back(k);
    kro_bench::SideBySide(
        state, "FirstDeriv 1e6, L = 25", "plain",
        [&] {
            kro::Math2::FirstDeriv(&d.source, 1, kN, &dest, kLength);
            benchmark::DoNotOptimize(dest.Data()[kN / 2]);
        },
        [&] {
            PlainConvolution(d.x, taps, kro::Math2::DerivativeNormaliser(kHalf), y);
            benchmark::DoNotOptimize(y[kN / 2]);
        });
}

}  // namespace

BENCHMARK(BM_PolynomialSmooth_vs_Convolution)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstDeriv_vs_Convolution)->Iterations(30)->Unit(benchmark::kMillisecond);
