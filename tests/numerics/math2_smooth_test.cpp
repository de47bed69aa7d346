// PolynomialSmooth, FirstDeriv and the Gaussian kernels: the weights and the
// filters against scipy's Savitzky-Golay routines
// (tests/numerics/data/make_smooth_tables.py), their checks and messages in
// order, the ends, and a source that is also the destination.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kro/numerics/Math2.h"
#include "ref_table.h"
#include "support/ThrowMsg.h"

using kro::Math2::EKROMath2Error;
using kro::Vector::TVector;
namespace M = kro::Math2;

namespace {

std::unique_ptr<TVector> Vec(const std::vector<double>& v) {
    auto t = std::make_unique<TVector>(static_cast<std::int32_t>(v.size()));
    std::copy(v.begin(), v.end(), t->Data());
    return t;
}

using Filter =
    std::function<void(const TVector*, std::int32_t, std::int32_t, TVector*, std::int32_t)>;

}  // namespace

// Every row sums to its normaliser (L = 25 included: 342, not 343, at k = 5)
// and equals scipy's weights.
TEST(Math2Smooth, WeightsAreSavitzkyGolays) {
    const auto ref = kro_test::ReadRefTable("smooth.txt");
    for (std::int32_t L = 5; L <= 25; L += 2) {
        SCOPED_TRACE(L);
        std::int32_t norm = 0;
        std::vector<std::int32_t> w;
        ASSERT_TRUE(M::GetSmoothingWeights(L, norm, w));
        ASSERT_EQ(w.size(), static_cast<std::size_t>(L / 2 + 1));
        std::int32_t sum = w[0];
        for (std::size_t k = 1; k < w.size(); ++k) sum += 2 * w[k];
        EXPECT_EQ(sum, norm);
        const auto& want = ref.at("coeffs" + std::to_string(L))[0];
        for (std::size_t k = 0; k < w.size(); ++k)
            EXPECT_NEAR(static_cast<double>(w[k]) / norm, want[k], 1e-14) << k;
    }
    std::int32_t norm = 7;
    std::vector<std::int32_t> w{1};
    for (std::int32_t L : {3, 4, 6, 27}) EXPECT_FALSE(M::GetSmoothingWeights(L, norm, w));
    EXPECT_EQ(norm, 7);
    EXPECT_EQ(M::DerivativeNormaliser(2), 10);
    EXPECT_EQ(M::DerivativeNormaliser(12), 1300);
}

TEST(Math2Smooth, InteriorMatchesSavgolFilter) {
    const auto ref = kro_test::ReadRefTable("smooth.txt");
    const auto& x = ref.at("signal")[0];
    const auto src = Vec(x);
    const auto n = static_cast<std::int32_t>(x.size());
    for (std::int32_t L : {5, 11, 25}) {
        const std::int32_t m = L / 2;
        for (const bool deriv : {false, true}) {
            SCOPED_TRACE(std::to_string(L) + (deriv ? " deriv" : " smooth"));
            TVector dst(n);
            (deriv ? M::FirstDeriv : M::PolynomialSmooth)(src.get(), 1, n, &dst, L);
            const auto& want = ref.at((deriv ? "deriv" : "smooth") + std::to_string(L))[0];
            ASSERT_EQ(want.size(), static_cast<std::size_t>(n - 2 * m));
            for (std::int32_t i = m + 1; i <= n - m; ++i)
                EXPECT_NEAR(dst.GetVal(i), want[static_cast<std::size_t>(i - m - 1)], 1e-12) << i;
            // The ends copy the nearest full window's value.
            for (std::int32_t i = 1; i <= m; ++i) {
                EXPECT_EQ(dst.GetVal(i), dst.GetVal(m + 1));
                EXPECT_EQ(dst.GetVal(n + 1 - i), dst.GetVal(n - m));
            }
        }
    }
}

// Linear and quadratic sequences come out unchanged in the interior, exactly
// (a row that does not sum to N would lift them), and the derivative of
// 1, 2, ..., 10 is 1 everywhere.
TEST(Math2Smooth, PolynomialsPassUnchanged) {
    for (std::int32_t L = 5; L <= 25; L += 2) {
        SCOPED_TRACE(L);
        std::vector<double> line, parabola;
        for (int i = 0; i < 40; ++i) {
            line.push_back(3 - 2 * i);
            parabola.push_back(0.5 * i * i - i);
        }
        for (const auto* v : {&line, &parabola}) {
            const auto src = Vec(*v);
            TVector dst(40);
            M::PolynomialSmooth(src.get(), 1, 40, &dst, L);
            for (std::int32_t i = L / 2 + 1; i <= 40 - L / 2; ++i)
                EXPECT_NEAR(dst.GetVal(i), (*v)[static_cast<std::size_t>(i - 1)], 1e-12) << i;
        }
    }
    std::vector<double> ramp;
    for (int i = 1; i <= 10; ++i) ramp.push_back(i);
    const auto src = Vec(ramp);
    TVector d(10);
    M::FirstDeriv(src.get(), 1, 10, &d, 5);
    for (std::int32_t i = 1; i <= 10; ++i) EXPECT_EQ(d.GetVal(i), 1) << i;
}

TEST(Math2Smooth, ChecksInOrderWithTheirMessages) {
    const auto src = Vec(std::vector<double>(30, 1.0));
    TVector dst(30);
    struct Case {
        const TVector* s;
        TVector* d;
        std::int32_t first, last, length;
        const char* what;  // after "<routine>: "
    };
    const Case cases[] = {
        {nullptr, &dst, 1, 30, 5, "either SourceVec or DestVec is undefined"},
        {src.get(), nullptr, 1, 30, 4, "either SourceVec or DestVec is undefined"},
        // Five elements, length 5: length must not exceed last - first.
        {src.get(), &dst, 3, 7, 5, "range"},
        // Bounds are clamped into the source first: 0..99 is 1..30.
        {src.get(), &dst, 99, 0, 31, "range"},
        // Parity before the 5..25 range.
        {src.get(), &dst, 1, 30, 4, "length of polynomial must be odd"},
        {src.get(), &dst, 1, 30, 26, "length of polynomial must be odd"},
        {src.get(), &dst, 1, 30, 0, "length of polynomial must be odd"},
        {src.get(), &dst, 1, 30, 27, "length of polynomial is out of range"},
        {src.get(), &dst, 1, 30, 3, "length of polynomial is out of range"},
        {src.get(), &dst, 1, 30, -1, "length of polynomial is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string range = "specified range for ";
        const std::string what = c.what;
        EXPECT_THROW_MSG(M::PolynomialSmooth(c.s, c.first, c.last, c.d, c.length), EKROMath2Error,
                         "PolynomialSmooth: " +
                             (what == "range" ? range + "smoothing is smaller than the length of "
                                                        "the polynomial"
                                              : what));
        EXPECT_THROW_MSG(M::FirstDeriv(c.s, c.first, c.last, c.d, c.length), EKROMath2Error,
                         "FirstDeriv: " + (what == "range" ? range + "calculation is smaller than "
                                                                     "the length of the polynomial"
                                                           : what));
    }
    // Six elements take length 5; reversed bounds are ordered.
    M::PolynomialSmooth(src.get(), 8, 3, &dst, 5);
    EXPECT_EQ(dst.GetVal(1), 1);
}

TEST(Math2Smooth, RangesDestinationsAndNotification) {
    std::vector<double> x;
    for (int i = 0; i < 50; ++i) x.push_back(std::sin(i * 0.3) + i % 3);
    const auto src = Vec(x);
    TVector whole(50);
    M::PolynomialSmooth(src.get(), 1, 50, &whole, 9);
    for (const Filter& filter : {Filter(M::PolynomialSmooth), Filter(M::FirstDeriv)}) {
        // A range: destination element 1 is source element first; a short
        // destination keeps what fits; Changed fires once.
        TVector full(50), part(21), shorter(6);
        filter(src.get(), 1, 50, &full, 9);
        int changes = 0;
        part.OnChange = [&](kro::platform::TObject*) { ++changes; };
        filter(src.get(), 11, 31, &part, 9);
        EXPECT_EQ(changes, 1);
        for (std::int32_t i = 5; i <= 17; ++i) EXPECT_EQ(part.GetVal(i), full.GetVal(i + 10)) << i;
        EXPECT_EQ(part.GetVal(1), full.GetVal(15));
        filter(src.get(), 11, 31, &shorter, 9);
        for (std::int32_t i = 1; i <= 6; ++i) EXPECT_EQ(shorter.GetVal(i), part.GetVal(i));
        // The source as its own destination, also shifted: every window
        // reads the original samples.
        const auto same = Vec(x);
        filter(same.get(), 1, 50, same.get(), 9);
        for (std::int32_t i = 1; i <= 50; ++i) EXPECT_EQ(same->GetVal(i), full.GetVal(i)) << i;
        const auto shifted = Vec(x);
        filter(shifted.get(), 11, 31, shifted.get(), 9);
        for (std::int32_t i = 1; i <= 21; ++i) EXPECT_EQ(shifted->GetVal(i), part.GetVal(i)) << i;
        EXPECT_EQ(shifted->GetVal(22), x[21]);
    }
}

TEST(Math2Smooth, GaussKernels) {
    const auto a = Vec({1, 2, 3});
    const auto b = Vec({1, 2, 3});
    const auto c = Vec({2, 2, 5});
    EXPECT_EQ(M::CalcGaussKernel(a.get(), b.get(), 0.7), 1);
    EXPECT_DOUBLE_EQ(M::CalcGaussKernel(a.get(), c.get(), 2), std::exp(-5.0 / 4));
    EXPECT_DOUBLE_EQ(M::CalcGaussKernel(a.get(), c.get(), -2), std::exp(-5.0 / 4));
    EXPECT_EQ(M::CalcGaussKernel(a.get(), c.get(), 0.1), std::exp(-20.0));  // d = 500
    // The sum runs over b: a shorter a reads 0 beyond its end.
    const auto shortA = Vec({1});
    EXPECT_DOUBLE_EQ(M::CalcGaussKernel(shortA.get(), c.get(), 10),
                     std::exp(-(1 + 4 + 25) / 100.0));
    EXPECT_DOUBLE_EQ(M::CalcGaussKernel(c.get(), shortA.get(), 10), std::exp(-1 / 100.0));
    kro::Matrix::TMatrix m(3, 2);
    for (std::int32_t j = 1; j <= 3; ++j) m.SetVal(j, 2, c->GetVal(j));
    EXPECT_EQ(M::CalcGaussKernelMat(a.get(), &m, 2, 2), M::CalcGaussKernel(a.get(), c.get(), 2));
    EXPECT_DOUBLE_EQ(M::CalcGaussKernelMat(a.get(), &m, 7, 10), std::exp(-14 / 100.0));
    // Width 0 is refused, not turned into NaN.
    EXPECT_THROW_MSG(M::CalcGaussKernel(a.get(), b.get(), 0), EKROMath2Error,
                     "CalcGaussKernel: width must not be zero");
    EXPECT_THROW_MSG(M::CalcGaussKernelMat(a.get(), &m, 1, 0), EKROMath2Error,
                     "CalcGaussKernel: width must not be zero");
}

TEST(Math2Smooth, FisherQuotientIsShared) {
    EXPECT_EQ(M::CalcFishQ(1, 0, 0, 0), 1e6);
    EXPECT_EQ(M::CalcFishQ(3, 1, 1, 1), 2);
}

// Each value is summed in the documented order, bit for bit, though the
// filter runs across samples: the plain loop over one window is the
// reference.
TEST(Math2Smooth, SumsInTheDocumentedOrder) {
    const auto ref = kro_test::ReadRefTable("smooth.txt");
    const auto& x = ref.at("signal")[0];
    const auto n = static_cast<std::int32_t>(x.size());
    const auto src = Vec(x);
    for (std::int32_t L : {5, 13, 25}) {
        SCOPED_TRACE(L);
        const std::int32_t m = L / 2;
        std::int32_t norm = 0;
        std::vector<std::int32_t> c;
        M::GetSmoothingWeights(L, norm, c);
        TVector s(n), d(n);
        M::PolynomialSmooth(src.get(), 1, n, &s, L);
        M::FirstDeriv(src.get(), 1, n, &d, L);
        for (std::int32_t i = m; i < n - m; ++i) {
            const auto at = [&](std::int32_t k) { return x[static_cast<std::size_t>(i + k)]; };
            double acc = c[0] * at(0);
            for (std::int32_t k = 1; k <= m; ++k)
                acc += c[static_cast<std::size_t>(k)] * (at(k) + at(-k));
            EXPECT_EQ(s.GetVal(i + 1), acc / norm) << i;
            double der = 0;
            for (std::int32_t k = -m; k <= m; ++k) der += k * at(k);
            EXPECT_EQ(d.GetVal(i + 1), der / M::DerivativeNormaliser(m)) << i;
        }
    }
}

// The derivative's centre weight is 0, yet an infinite or NaN sample in the
// centre must show in the result rather than be skipped.
TEST(Math2Smooth, DerivativeDoesNotHideANonFiniteCentre) {
    for (double bad : {INFINITY, NAN}) {
        const auto src = Vec({1, 2, 3, 4, bad, 6, 7, 8, 9});
        TVector d(9);
        M::FirstDeriv(src.get(), 1, 9, &d, 5);
        EXPECT_TRUE(std::isnan(d.GetVal(5))) << bad;
    }
}
