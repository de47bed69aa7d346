// Statis: the documented values, the fallbacks outside each domain, and the
// faults of the classic routines that kro mends, each with a small case.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

#include "kro/numerics/Math2.h"
#include "kro/numerics/Statis.h"

namespace S = kro::Statis;

TEST(Statis, DocumentedValues) {
    EXPECT_EQ(S::nDistriIntegral(0), 0.5);
    EXPECT_EQ(S::nDistriQuantile(0.5), 0.0);
    EXPECT_EQ(S::tDistriQuantile(0.5, 3), 0.0);
    EXPECT_NEAR(S::nDistriQuantile(0.975), 1.959964, 1e-6);
    EXPECT_NEAR(S::tDistriQuantile(0.975, 10), 2.228139, 1e-6);
    EXPECT_NEAR(S::chi2DistriQuantile(0.95, 1), 3.841459, 1e-6);
    EXPECT_NEAR(S::FDistriQuantile(0.95, 3, 10), 3.708265, 1e-6);
    EXPECT_NEAR(S::FDistriIntegral(S::FDistriQuantile(0.05, 3, 10), 3, 10), 0.05, 1e-10);
    EXPECT_NEAR(S::LnGamma(1), 0.0, 1e-9);
    EXPECT_EQ(S::LnGamma(0), 0.0);
    EXPECT_EQ(S::CalcFishQ(1, 0, 0, 0), 1e6);
    EXPECT_EQ(S::CalcFishQ(3, 1, 1, 1), 2.0);
    EXPECT_EQ(kro::Math2::CalcFishQ, &S::CalcFishQ);  // one routine, two units
    EXPECT_NEAR(S::LnBeta(2, 3), std::log(1.0 / 12), 1e-9);
    EXPECT_NEAR(S::LnBinomCoeff(10, 3), std::log(120.0), 1e-9);
    EXPECT_EQ(S::LnBinomCoeff(3, 10), 0.0);
    EXPECT_NEAR(S::WeibullDensity(1, 2, 1), 2 * std::exp(-1.0), 1e-15);
    for (double x : {0.0, -1.0}) EXPECT_EQ(S::WeibullDensity(x, 2, 1), 0.0);
    EXPECT_EQ(S::WeibullDensity(1, 2, 0), 0.0);
}

// The Weibull distribution function and quantile: inverse to each other,
// the lower tail kept to its last digits, 0 outside the domain.
TEST(Statis, WeibullIntegralAndQuantile) {
    EXPECT_NEAR(S::WeibullIntegral(1, 2, 1), 1 - std::exp(-1.0), 1e-16);
    EXPECT_NEAR(S::WeibullQuantile(1 - std::exp(-1.0), 2, 1), 1.0, 1e-15);
    for (double p : {1e-300, 1e-12, 0.3, 0.999999}) {
        SCOPED_TRACE(p);
        const double x = S::WeibullQuantile(p, 1.7, 2.5);
        EXPECT_NEAR(S::WeibullIntegral(x, 1.7, 2.5) / p, 1.0, 1e-14);
    }
    EXPECT_EQ(S::WeibullIntegral(1e-10, 1, 1), 1e-10 - 5e-21);  // no cancellation
    const double outside[][3] = {{0, 2, 1}, {-1, 2, 1}, {1, 0, 1}, {1, 2, 0}, {1, -2, 1}};
    for (const auto& c : outside) EXPECT_EQ(S::WeibullIntegral(c[0], c[1], c[2]), 0.0);
    const double noQuantile[][3] = {{0, 2, 1}, {1, 2, 1}, {-0.5, 2, 1}, {0.5, 0, 1}, {0.5, 2, 0}};
    for (const auto& c : noQuantile) EXPECT_EQ(S::WeibullQuantile(c[0], c[1], c[2]), 0.0);
}

TEST(Statis, BinomialCoefficientsAreExactUpToTheirLimit) {
    struct Case {
        std::int32_t n, k, want;
    };
    for (const Case& c :
         {Case{5, 2, 10}, Case{2, 5, 0}, Case{5, -1, 0}, Case{0, 0, 1}, Case{33, 16, 1166803110},
          Case{31, 15, 300540195}, Case{65536, 2, 2147450880}, Case{65537, 2, -1}, Case{34, 17, -1},
          Case{100, 50, -1}, Case{2147483647, 1, 2147483647}}) {
        SCOPED_TRACE(std::to_string(c.n) + " over " + std::to_string(c.k));
        EXPECT_EQ(S::BinomCoeff(c.n, c.k), c.want);
    }
}

TEST(Statis, KolmogorovSmirnovTable) {
    EXPECT_EQ(S::KolmogSmir1SampleTestStat(10, S::Dot05), 0.410);
    EXPECT_EQ(S::KolmogSmir1SampleTestStat(1, S::Dot20), 0.900);
    EXPECT_EQ(S::KolmogSmir1SampleTestStat(20, S::Dot01), 0.356);
    EXPECT_EQ(S::KolmogSmir1SampleTestStat(7, S::Dot15), 0.405);
    EXPECT_NEAR(S::KolmogSmir1SampleTestStat(100, S::Dot05), 0.136, 1e-15);
    EXPECT_NEAR(S::KolmogSmir1SampleTestStat(21, S::Dot20), 1.07 / std::sqrt(21.0), 1e-15);
    EXPECT_EQ(S::KolmogSmir1SampleTestStat(10, static_cast<S::TSignifLevel>(5)), -1.0);
    EXPECT_EQ(S::KolmogSmir1SampleTestStat(0, S::Dot05), -1.0);
    EXPECT_EQ(S::KolmogSmir1SampleTestStat(-3, S::Dot05), -1.0);
}

TEST(Statis, FallbacksOutsideTheDomains) {
    for (double p : {0.0, 1.0, -0.5, 2.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(S::nDistriQuantile(p), 0.0);
        EXPECT_EQ(S::tDistriQuantile(p, 5), 0.0);
        EXPECT_EQ(S::chi2DistriQuantile(p, 5), 0.0);
        EXPECT_EQ(S::FDistriQuantile(p, 3, 10), 0.0);
    }
    for (std::int32_t df : {0, -2}) {
        SCOPED_TRACE(df);
        EXPECT_EQ(S::tDistriDensity(1, df), 0.0);
        EXPECT_EQ(S::tDistriIntegral(1, df), 0.0);
        EXPECT_EQ(S::tDistriQuantile(0.3, df), 0.0);
        EXPECT_EQ(S::Chi2DistriDensity(1, df), 0.0);
        EXPECT_EQ(S::chi2DistriIntegral(1, df), 0.0);
        EXPECT_EQ(S::chi2DistriQuantile(0.3, df), 0.0);
        EXPECT_EQ(S::FDistriDensity(1, df, 3), 0.0);
        EXPECT_EQ(S::FDistriDensity(1, 3, df), 0.0);
        EXPECT_EQ(S::FDistriIntegral(1, df, 3), 0.0);
        EXPECT_EQ(S::FDistriIntegral(1, 3, df), 0.0);
        EXPECT_EQ(S::FDistriQuantile(0.3, df, 3), 0.0);
        EXPECT_EQ(S::FDistriQuantile(0.3, 3, df), 0.0);
    }
    // Densities at x <= 0 are 0 (the logarithm of x would be taken there).
    for (double x : {0.0, -1.0}) {
        EXPECT_EQ(S::Chi2DistriDensity(x, 3), 0.0);
        EXPECT_EQ(S::FDistriDensity(x, 3, 4), 0.0);
        EXPECT_EQ(S::chi2DistriIntegral(x, 3), 0.0);
        EXPECT_EQ(S::FDistriIntegral(x, 3, 4), 0.0);
    }
    EXPECT_EQ(S::IncompleteBeta(-0.1, 2, 3), 0.0);
    EXPECT_EQ(S::IncompleteBeta(1.1, 2, 3), 1.0);
    EXPECT_EQ(S::IncompleteBeta(0, 2, 3), 0.0);
    EXPECT_EQ(S::IncompleteBeta(1, 2, 3), 1.0);
    for (auto [a, b] : {std::pair{0.0, 3.0}, std::pair{2.0, 0.0}, std::pair{-1.0, 3.0}})
        EXPECT_EQ(S::IncompleteBeta(0.5, a, b), 0.0) << a << " " << b;
    EXPECT_EQ(S::IncompleteGamma(0, 1), 0.0);
    EXPECT_EQ(S::IncompleteGamma(2, 0), 0.0);
    EXPECT_EQ(S::LnBeta(-1, 2), 0.0);
}

TEST(Statis, IncompleteBetaUsesTheTextbookRecurrence) {
    // With bp := bz + d bz in the continued fraction these came out as
    // 1.325 and 1.258.
    EXPECT_NEAR(S::IncompleteBeta(0.3, 2, 3), 0.3483, 1e-9);
    EXPECT_NEAR(S::tDistriQuantile(0.975, 10), 2.2281388519649385, 1e-9);
    EXPECT_NEAR(S::FDistriQuantile(0.95, 3, 10), 3.7082648190468435, 1e-9);
}

TEST(Statis, QuantileSearchesEndAndMatchInTheTail) {
    // A stopping rule relative to p stopped at once at 5.19908 here.
    EXPECT_NEAR(S::nDistriQuantile(1 - 1e-7), 5.199337582290661, 1e-8);
    // The lower tail straight from the complement: 7.62e-24, not 0.
    EXPECT_NEAR(S::nDistriIntegral(-10), 7.61985302416047e-24, 1e-31);
    // Below 1e-10 the old search never met its test.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NEAR(S::nDistriQuantile(1e-11), -6.706023155495137, 1e-8);
    EXPECT_NEAR(S::nDistriQuantile(1e-300), -37.0470962993612, 1e-8);
    EXPECT_NEAR(S::nDistriQuantile(4.9e-324), -38.4674, 1e-3);
    // An absolute 1e-8 accepted -1144.7 here.
    EXPECT_NEAR(S::tDistriQuantile(1e-9, 3), -1033.1, 0.05);
    EXPECT_NEAR(S::tDistriQuantile(1e-300, 1), -3.183098861837907e+299, 3.2e292);
    // Extreme arguments still end: the brackets widen to the largest double
    // and bisection stops at neighbouring doubles.
    for (double p : {1e-300, 1e-30, 0.5, 1 - 1e-16}) {
        SCOPED_TRACE(p);
        for (std::int32_t df : {1, 7, 1000000}) {
            EXPECT_TRUE(std::isfinite(S::tDistriQuantile(p, df)));
            EXPECT_TRUE(std::isfinite(S::chi2DistriQuantile(p, df)));
            EXPECT_TRUE(std::isfinite(S::FDistriQuantile(p, df, 1)));
            EXPECT_TRUE(std::isfinite(S::FDistriQuantile(p, 1, df)));
        }
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(Statis, SeriesStopOnTheirRemainderNearTheMean) {
    // Stopping when a term falls below 1e-8 of the sum lost 1.2e-7 here.
    EXPECT_NEAR(S::chi2DistriIntegral(10000, 10000), 0.5018806340338173, 1e-9);
    EXPECT_NEAR(S::IncompleteGamma(5000, 4999), 0.49623845607517864, 1e-9);
    // A continued fraction that creeps up one unit of the last place per
    // step never met a bound of one unit: it ran to its step limit and
    // drifted (2e-11 here).
    EXPECT_NEAR(S::FDistriIntegral(7.23e-16, 1, 3) / 1.9765993122655242e-08, 1.0, 1e-11);
    // Near the median of very many degrees of freedom the series needs a few
    // hundred thousand terms; cut at 100,000 it gave 0.49922.
    EXPECT_NEAR(S::chi2DistriIntegral(2e9, 2000000000), 0.5000042052, 2e-6);
}
