// TFastFourier: the spectrum lines, their frequencies, the RMS over a band
// and the cached extremes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <string>

#include "kro/numerics/Fourier.h"

using namespace kro::Fourier;

namespace {

constexpr double kPi = std::numbers::pi;

// n real samples x(j), j = 0..n-1, transformed with the rectangle.
void Transformed(TFastFourier& f, std::int32_t n, const std::function<double(int)>& x) {
    f.SetNumData(n);
    for (std::int32_t j = 0; j < n; ++j) f.SetRealVal(j + 1, x(j));
    f.Transform();
}

struct Line {
    double power, magnitude, cosine, sine;
};

void ExpectLines(const TFastFourier& f, const std::function<Line(int)>& want) {
    for (std::int32_t k = 0; k <= f.SpectrumSize() / 2; ++k) {
        SCOPED_TRACE("line " + std::to_string(k));
        const Line w = want(k);
        EXPECT_NEAR(f.GetPowerSpec(k), w.power, 1e-13);
        EXPECT_NEAR(f.GetMagnitude(k), w.magnitude, 1e-14);
        EXPECT_NEAR(f.GetFSerCos(k), w.cosine, 1e-14);
        EXPECT_NEAR(f.GetFSerSin(k), w.sine, 1e-14);
    }
}

}  // namespace

TEST(FourierSpectrum, CosineAndSineOfLineTwo) {
    TFastFourier f;
    Transformed(f, 8, [](int j) { return std::cos(2 * kPi * 2 * j / 8); });
    ExpectLines(f, [](int k) { return k == 2 ? Line{4, 1, 1, 0} : Line{0, 0, 0, 0}; });
    Transformed(f, 8, [](int j) { return std::sin(2 * kPi * 2 * j / 8); });
    ExpectLines(f, [](int k) { return k == 2 ? Line{4, 1, 0, 1} : Line{0, 0, 0, 0}; });
}

// Line n/2 is its own mirror: a unit cosine there has magnitude 1 and
// cosine coefficient 1, power n and RMS 1 (adding the mirror would double
// them).
TEST(FourierSpectrum, NyquistLineCountsOnce) {
    TFastFourier f;
    Transformed(f, 8, [](int j) { return j % 2 ? -1.0 : 1.0; });
    ExpectLines(f, [](int k) { return k == 4 ? Line{8, 1, 1, 0} : Line{0, 0, 0, 0}; });
    EXPECT_NEAR(f.RMS(0, 4), 1, 1e-15);
    EXPECT_NEAR(f.GetMaxMagni(), 1, 1e-15);
    EXPECT_EQ(f.GetMaxPower(), 0);  // lines 1..n/2-1 only
    // Two samples: line 1 is the Nyquist line.
    Transformed(f, 2, [](int j) { return j ? -3.0 : 3.0; });
    EXPECT_NEAR(f.GetMagnitude(1), 3, 1e-15);
    EXPECT_NEAR(f.GetFSerCos(1), 3, 1e-15);
    EXPECT_EQ(f.GetFSerSin(1), 0);
}

// Over all lines the RMS is that of the samples (Parseval), whatever the
// data, the size, or the order of the bounds.
TEST(FourierSpectrum, RmsOfAllLinesIsTheSamplesRms) {
    std::mt19937 rng(8);
    std::normal_distribution<double> u(0, 2);
    for (std::int32_t n : {1, 2, 4, 64, 4096}) {
        SCOPED_TRACE(n);
        TFastFourier f;
        f.SetNumData(n);
        double sum = 0;
        for (std::int32_t i = 1; i <= n; ++i) {
            const double re = u(rng), im = u(rng);
            f.SetRealVal(i, re);
            f.SetImagVal(i, im);
            sum += re * re + im * im;
        }
        f.Transform();
        const double want = std::sqrt(sum / n);
        EXPECT_NEAR(f.RMS(0, n / 2), want, 1e-12 * want);
        EXPECT_EQ(f.RMS(n, -5), f.RMS(0, n / 2));
        double bands = 0;
        for (std::int32_t k = 0; k <= n / 2; ++k) bands += f.RMS(k, k) * f.RMS(k, k);
        EXPECT_NEAR(std::sqrt(bands), want, 1e-12 * want);
        EXPECT_NEAR(f.GetPowerSpec(0) * n, f.RMS(0, 0) * f.RMS(0, 0) * n * n, 1e-9 * sum);
    }
}

TEST(FourierSpectrum, LinesOutsideTheSpectrumAreZero) {
    TFastFourier f;
    Transformed(f, 16, [](int j) { return 1.0 + j; });
    for (std::int32_t k : {-1, 9, 16}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(f.GetPowerSpec(k), 0);
        EXPECT_EQ(f.GetMagnitude(k), 0);
        EXPECT_EQ(f.GetFSerCos(k), 0);
        EXPECT_EQ(f.GetFSerSin(k), 0);
        EXPECT_EQ(f.GetPhase(k), 0);
        EXPECT_EQ(f.FreqOfLine(k, 0.1), 0);
    }
    EXPECT_EQ(f.GetFSerSin(0), 0);
    EXPECT_EQ(f.GetPhase(0), 0);
    EXPECT_NEAR(f.GetFSerCos(0), 8.5, 1e-14);  // the mean
}

TEST(FourierSpectrum, FrequencyOfALine) {
    TFastFourier f;
    f.SetNumData(1024);
    EXPECT_EQ(f.FreqOfLine(1, 0.001), 0.9765625);
    EXPECT_EQ(f.FreqOfLine(512, 0.001), 500);
    EXPECT_EQ(f.FreqOfLine(0, 0.001), 0);
    EXPECT_EQ(f.FreqOfLine(513, 0.001), 0);
    // No sampling interval, no frequency (not a division by zero).
    EXPECT_EQ(f.FreqOfLine(3, 0.0), 0);
    EXPECT_EQ(LineFrequency(2, 8, 0.5), 0.5);
}

TEST(FourierSpectrum, PhaseOfALine) {
    TFastFourier f;
    f.SetNumData(4);
    struct Case {
        double re, im, phase;
    };
    for (const Case& c : {Case{0, 0, -kPi / 2}, Case{0, 2, kPi / 2}, Case{0, -2, -kPi / 2},
                          Case{1, 1, kPi / 4}, Case{-1, 1, -kPi / 4}}) {
        f.SetRealVal(2, c.re);
        f.SetImagVal(2, c.im);
        EXPECT_NEAR(f.GetPhase(1), c.phase, 1e-15) << c.re << ", " << c.im;
    }
}

TEST(FourierSpectrum, ExtremesAreCachedUntilTheSamplesChange) {
    TFastFourier f;
    f.SetNumData(8);
    for (std::int32_t i = 1; i <= 8; ++i) {
        f.SetRealVal(i, i - 4.5);
        f.SetImagVal(i, 10 - i);
    }
    EXPECT_EQ(f.GetMaxReal(), 3.5);
    EXPECT_EQ(f.GetMinReal(), -3.5);
    EXPECT_EQ(f.GetMaxImag(), 9);
    EXPECT_EQ(f.GetMinImag(), 2);
    // Power over lines 1..3 and magnitude over 1..4, from the samples as
    // they stand (here untransformed).
    double power = 0, magnitude = 0;
    for (std::int32_t k = 1; k <= 4; ++k) {
        if (k < 4) power = std::max(power, f.GetPowerSpec(k));
        magnitude = std::max(magnitude, f.GetMagnitude(k));
    }
    EXPECT_EQ(f.GetMaxPower(), power);
    EXPECT_EQ(f.GetMaxMagni(), magnitude);
    struct Change {
        const char* name;
        std::function<void(TFastFourier&)> apply;
        double maxReal;
    };
    const Change changes[] = {
        {"SetRealVal", [](TFastFourier& g) { g.SetRealVal(1, 20); }, 20},
        {"ClearReal", [](TFastFourier& g) { g.ClearReal(); }, 0},
        {"SetNumData", [](TFastFourier& g) { g.SetNumData(4); }, 0},
        {"Clear", [](TFastFourier& g) { g.Clear(); }, 0},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        f.SetNumData(8);
        f.SetRealVal(3, 1);
        f.SetImagVal(3, 1);
        EXPECT_EQ(f.GetMaxReal(), 1);
        c.apply(f);
        EXPECT_EQ(f.GetMaxReal(), c.maxReal);
    }
    f.ClearImag();
    EXPECT_EQ(f.GetMaxImag(), 0);
    f.SetRealVal(1, 1);
    f.DoFFT(1);  // a transform changes the samples too
    EXPECT_EQ(f.GetMinReal(), 1);
    f.RealData()[0] = -4;
    EXPECT_EQ(f.GetMinReal(), 1);  // written around the cache...
    f.SamplesChanged();
    EXPECT_EQ(f.GetMinReal(), -4);  // ...until it is told
}
