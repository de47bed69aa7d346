// DoFFT side by side with FFTW and with the textbook radix-2 transform, on
// 2^16 complex samples in one run. FFTW transforms in place with the same
// sign (+i, FFTW_BACKWARD) through a plan made with FFTW_MEASURE outside the
// timing; only the execution is timed. Every round starts from the same
// samples on both sides (copied in untimed), since repeated unscaled
// transforms would grow without bound. Above 1 kro is
// faster; the goals are fftw/kro >= 0.5 and textbook/kro >= 5.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "../SideBySide.h"
#include "kro/numerics/Fourier.h"

namespace {

constexpr int kN = 1 << 16;

// The textbook transform as the interface documents it, on interleaved
// samples: the baseline kro's transform replaces.
void TextbookFft(double* data, int n, int sign) {
    const int nn = 2 * n;
    int j = 1;
    for (int i = 1; i < nn; i += 2) {
        if (j > i) {
            std::swap(data[j - 1], data[i - 1]);
            std::swap(data[j], data[i]);
        }
        int m = n;
        while (m >= 2 && j > m) {
            j -= m;
            m /= 2;
        }
        j += m;
    }
    int mmax = 2;
    while (nn > mmax) {
        const int step = 2 * mmax;
        const double theta = sign * (2 * std::numbers::pi / mmax);
        const double s = std::sin(0.5 * theta);
        const double wpr = -2.0 * s * s, wpi = std::sin(theta);
        double wr = 1.0, wi = 0.0;
        for (int m = 1; m < mmax; m += 2) {
            for (int i = m; i <= nn; i += step) {
                const int k = i + mmax;
                const double tr = wr * data[k - 1] - wi * data[k];
                const double ti = wr * data[k] + wi * data[k - 1];
                data[k - 1] = data[i - 1] - tr;
                data[k] = data[i] - ti;
                data[i - 1] += tr;
                data[i] += ti;
            }
            const double wt = wr;
            wr = wr * wpr - wi * wpi + wr;
            wi = wi * wpr + wt * wpi + wi;
        }
        mmax = step;
    }
}

struct Samples {
    std::vector<double> re, im, interleaved;
    Samples() {
        std::mt19937_64 rng(16);
        std::normal_distribution<double> u(0, 1);
        for (int i = 0; i < kN; ++i) {
            re.push_back(u(rng));
            im.push_back(u(rng));
            interleaved.push_back(re.back());
            interleaved.push_back(im.back());
        }
    }
};

const Samples& Input() {
    static const Samples s;
    return s;
}

void BM_DoFFT_vs_FFTW(benchmark::State& state) {
    const Samples& in = Input();
    kro::Fourier::TFastFourier fft;
    fft.SetNumData(kN);
    fftw_complex* buf = fftw_alloc_complex(kN);
    fftw_plan plan = fftw_plan_dft_1d(kN, buf, buf, FFTW_BACKWARD, FFTW_MEASURE);
    fft.DoFFT(1);  // makes kro's tables, as the plan made FFTW's
    kro_bench::SideBySide(
        state, "DoFFT 2^16", "fftw",
        [&] {
            fft.DoFFT(1);
            benchmark::DoNotOptimize(fft.RealData()[kN / 3]);
        },
        [&] {
            fftw_execute(plan);
            benchmark::DoNotOptimize(buf[kN / 3][0]);
        },
        [&] {
            std::copy(in.re.begin(), in.re.end(), fft.RealData());
            std::copy(in.im.begin(), in.im.end(), fft.ImagData());
        },
        [&] { std::copy(in.interleaved.begin(), in.interleaved.end(), &buf[0][0]); });
    // The same transform on both sides: the largest difference of a line.
    double worst = 0;
    for (int k = 0; k < kN; ++k)
        worst = std::max({worst, std::fabs(fft.RealData()[k] - buf[k][0]),
                          std::fabs(fft.ImagData()[k] - buf[k][1])});
    std::fprintf(stderr, "DoFFT 2^16: largest difference from FFTW %.2g\n", worst);
    fftw_destroy_plan(plan);
    fftw_free(buf);
}

void BM_DoFFT_vs_Textbook(benchmark::State& state) {
    const Samples& in = Input();
    kro::Fourier::TFastFourier fft;
    fft.SetNumData(kN);
    fft.DoFFT(1);
    std::vector<double> data(in.interleaved);
    kro_bench::SideBySide(
        state, "DoFFT 2^16", "textbook",
        [&] {
            fft.DoFFT(1);
            benchmark::DoNotOptimize(fft.RealData()[kN / 3]);
        },
        [&] {
            TextbookFft(data.data(), kN, 1);
            benchmark::DoNotOptimize(data[kN / 3]);
        },
        [&] {
            std::copy(in.re.begin(), in.re.end(), fft.RealData());
            std::copy(in.im.begin(), in.im.end(), fft.ImagData());
        },
        [&] { std::copy(in.interleaved.begin(), in.interleaved.end(), data.begin()); });
}

}  // namespace

BENCHMARK(BM_DoFFT_vs_FFTW)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoFFT_vs_Textbook)->Iterations(100)->Unit(benchmark::kMillisecond);
