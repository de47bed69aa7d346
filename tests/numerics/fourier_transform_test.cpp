// TFastFourier: block sizes, the transform against numpy
// (tests/numerics/data/make_fft_tables.py) and against the textbook radix-2
// transform at every size, and the weighting windows against scipy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fft_textbook.h"
#include "kro/numerics/Fourier.h"
#include "ref_table.h"
#include "support/ThrowMsg.h"

using namespace kro::Fourier;

namespace {

// Tests TFastFourier's block sizes and transforms. Load sets the size from re and then writes both
// parts at the 1-based positions. ExpectSamples first asserts that the size matches, then checks
// every sample within tol. The numpy tables and window factors come from ReadRefTable, and the
// textbook comparison uses TextbookFft with its result scaled for the inverse.
void Load(TFastFourier& f, const std::vector<double>& re, const std::vector<double>& im) {
    f.SetNumData(static_cast<std::int32_t>(re.size()));
    for (std::size_t i = 0; i < re.size(); ++i) {
        f.SetRealVal(static_cast<std::int32_t>(i + 1), re[i]);
        f.SetImagVal(static_cast<std::int32_t>(i + 1), im[i]);
    }
}

void ExpectSamples(const TFastFourier& f, const std::vector<double>& re,
                   const std::vector<double>& im, double tol) {
    ASSERT_EQ(f.GetSpectrumSize(), static_cast<std::int32_t>(re.size()));
    for (std::size_t i = 0; i < re.size(); ++i) {
        EXPECT_NEAR(f.GetRealVal(static_cast<std::int32_t>(i + 1)), re[i], tol) << "re " << i;
        EXPECT_NEAR(f.GetImagVal(static_cast<std::int32_t>(i + 1)), im[i], tol) << "im " << i;
    }
}

}  // namespace

TEST(FourierTransform, StartsWith256ZeroSamplesAndTheRectangle) {
    TFastFourier f;
    EXPECT_EQ(f.SpectrumSize(), 256);
    EXPECT_EQ(f.WeightingWindow(), fwRectangle);
    EXPECT_EQ(f.GetRealVal(256), 0);
    // Positions 0 and 257 lie outside 1..256, so these writes are ignored and the reads give 0.
    f.SetRealVal(0, 5);
    f.SetImagVal(257, 5);
    EXPECT_EQ(f.GetRealVal(0), 0);
    EXPECT_EQ(f.GetImagVal(257), 0);
    f.SetWgtWin(fwBlackman);
    EXPECT_EQ(f.GetWeightingWindow(), fwBlackman);
}

TEST(FourierTransform, AcceptsExactlyThePowersOfTwoUpTo2To23) {
    TFastFourier f;
    for (std::int32_t n : {1, 2, 4, 1024, 1 << 23}) {
        SCOPED_TRACE(n);
        f.SetNumData(n);
        EXPECT_EQ(f.SpectrumSize(), n);
    }
    f.SetNumData(8);
    f.SetRealVal(3, 7);
    // One bit among the low 24 is not enough: 16,777,220 and -2,147,483,644
    // have one there and more above.
    for (std::int32_t n : {0, -1, 3, 12, 1 << 24, 16777220, -2147483644, INT32_MIN}) {
        SCOPED_TRACE(n);
        // A refused size throws and leaves the earlier size of 8 and the sample written at
        // position 3 as they were.
        EXPECT_THROW_MSG(f.SetNumData(n), EVemCompError, "FFT data length must be power of 2");
        EXPECT_EQ(f.SpectrumSize(), 8);
        EXPECT_EQ(f.GetRealVal(3), 7);
    }
    // 2^24 is refused even when given as a 64-bit value.
    EXPECT_FALSE(IsSpectrumSize(std::int64_t{1} << 23 << 1));
    EXPECT_TRUE(IsSpectrumSize(1));
}

TEST(FourierTransform, ForwardAndInverseMatchNumpy) {
    const auto ref = kro_test::ReadRefTable("fft.txt");
    for (const std::string n : {"32", "64"}) {
        SCOPED_TRACE(n);
        const auto& re = ref.at("n" + n + "_re")[0];
        const auto& im = ref.at("n" + n + "_im")[0];
        TFastFourier f;
        Load(f, re, im);
        f.Transform();  // the rectangle changes nothing
        ExpectSamples(f, ref.at("n" + n + "_fwd_re")[0], ref.at("n" + n + "_fwd_im")[0], 1e-13);
        Load(f, re, im);
        // DoFFT(-1) is checked against numpy's inverse, which includes the division by n.
        f.DoFFT(-1);
        ExpectSamples(f, ref.at("n" + n + "_inv_re")[0], ref.at("n" + n + "_inv_im")[0], 1e-15);
        Load(f, re, im);
        f.DoFFT(1);
        // A forward transform followed by InverseTransform must give the loaded samples back
        // within 1e-15.
        f.InverseTransform();
        ExpectSamples(f, re, im, 1e-15);
    }
}

// Every size, with blocks larger and smaller than the transform's cache block
// and odd and even powers of two.
TEST(FourierTransform, AgreesWithTheTextbookTransformAtEverySize) {
    std::mt19937 rng(4);
    std::normal_distribution<double> u(0, 1);
    for (std::int32_t n = 1; n <= (1 << 16); n *= 2) {
        SCOPED_TRACE(n);
        std::vector<double> re(static_cast<std::size_t>(n)), im(re.size()), both;
        for (std::size_t i = 0; i < re.size(); ++i) {
            re[i] = u(rng);
            im[i] = u(rng);
            both.push_back(re[i]);
            both.push_back(im[i]);
        }
        for (int sign : {1, -1}) {
            TFastFourier f;
            Load(f, re, im);
            f.DoFFT(sign);
            std::vector<double> want(both);
            kro_test::TextbookFft(want, sign);
            // TextbookFft leaves the inverse undivided, so its result is scaled by 1/n here to
            // compare with DoFFT(-1).
            const double scale = sign == 1 ? 1.0 : 1.0 / n;
            // The tolerance grows like sqrt(n) log2(2n); for n = 1024 it is 1e-14 × 32 × 11 =
            // 3.52e-12.
            const double tol = 1e-14 * std::sqrt(static_cast<double>(n)) * std::log2(2.0 * n);
            double worst = 0;
            for (std::int32_t i = 0; i < n; ++i) {
                worst = std::max(worst, std::fabs(f.GetRealVal(i + 1) - want[2 * i] * scale));
                worst = std::max(worst, std::fabs(f.GetImagVal(i + 1) - want[2 * i + 1] * scale));
            }
            // Inverse values are smaller by the factor 1/n, and so is their allowed error.
            EXPECT_LE(worst, tol * (sign == 1 ? 1.0 : scale)) << "sign " << sign;
        }
    }
}

TEST(FourierTransform, OneAndTwoSamples) {
    TFastFourier f;
    f.SetNumData(1);
    f.SetRealVal(1, 3);
    f.SetImagVal(1, -2);
    f.Transform();
    // One sample transforms to itself.
    EXPECT_EQ(f.GetRealVal(1), 3);
    EXPECT_EQ(f.GetImagVal(1), -2);
    f.SetNumData(2);
    f.SetRealVal(1, 3);
    f.SetRealVal(2, 1);
    f.SetImagVal(2, 5);
    f.DoFFT(1);
    EXPECT_EQ(f.GetRealVal(1), 4);
    EXPECT_EQ(f.GetImagVal(1), 5);
    EXPECT_EQ(f.GetRealVal(2), 2);
    EXPECT_EQ(f.GetImagVal(2), -5);
}

// The largest block: a sample at position 2 transforms to exp(2 pi i k / n)
// at line k, and the inverse brings it back.
TEST(FourierTransform, LargestBlockRoundTrip) {
    TFastFourier f;
    const std::int32_t n = kMaxSpectrumSize;
    f.SetNumData(n);
    f.SetRealVal(2, 1);
    // The expected values exp(+2 pi i k / n) show that DoFFT(1) uses a positive exponent.
    f.DoFFT(1);
    for (std::int32_t k : {0, 1, 12345, n / 4, n / 2, n - 1}) {
        const double a = 2 * std::acos(-1.0) * k / n;
        EXPECT_NEAR(f.GetRealVal(k + 1), std::cos(a), 1e-12) << k;
        EXPECT_NEAR(f.GetImagVal(k + 1), std::sin(a), 1e-12) << k;
    }
    f.InverseTransform();
    EXPECT_NEAR(f.GetRealVal(2), 1, 1e-12);
    EXPECT_NEAR(f.GetRealVal(1), 0, 1e-12);
    EXPECT_NEAR(f.GetImagVal(2), 0, 1e-12);
}

TEST(FourierTransform, WindowsMatchScipysPeriodicWindows) {
    const auto ref = kro_test::ReadRefTable("fft.txt");
    const std::pair<TFastFourierWgtWin, const char*> windows[] = {
        {fwRectangle, "rect"}, {fwTriangle, "triangle"}, {fwCos2, "cos2"},
        {fwGauss, "gauss"},    {fwHamming, "hamming"},   {fwBlackman, "blackman"}};
    for (std::int32_t n : {16, 64}) {
        for (auto [w, name] : windows) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(n));
            const auto& want = ref.at("win" + std::to_string(n) + "_" + name)[0];
            // WindowFactors must give one factor per sample, n in all, to match the table's
            // length.
            const auto got = WindowFactors(w, n);
            ASSERT_EQ(got.size(), want.size());
            // Hamming's constants are 25/46 and 21/46 to nine digits.
            for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 5e-10) << i;
        }
    }
}

TEST(FourierTransform, TransformWeightsBothPartsFirst) {
    const auto ref = kro_test::ReadRefTable("fft.txt");
    TFastFourier f;
    f.SetWgtWin(fwHamming);
    for (int round = 0; round < 2; ++round) {  // the second from the kept factors
        Load(f, ref.at("hw_re")[0], ref.at("hw_im")[0]);
        f.Transform();
        ExpectSamples(f, ref.at("hw_fwd_re")[0], ref.at("hw_fwd_im")[0], 1e-8);
    }
    // The inverse applies no window.
    f.InverseTransform();
    // After the inverse, each real sample is the input times its Hamming factor, so the inverse
    // applies no weighting.
    const auto w = WindowFactors(fwHamming, 64);
    for (std::int32_t i = 1; i <= 64; ++i)
        EXPECT_NEAR(f.GetRealVal(i),
                    ref.at("hw_re")[0][static_cast<std::size_t>(i - 1)] *
                        w[static_cast<std::size_t>(i - 1)],
                    1e-14);
    // Another window replaces the kept factors.
    Load(f, std::vector<double>(64, 1.0), std::vector<double>(64, 0.0));
    f.SetWgtWin(fwTriangle);
    f.Transform();
    EXPECT_NEAR(f.GetRealVal(1), 33, 1e-12);  // twice the sum of 2i/64 for i = 1..32
}
