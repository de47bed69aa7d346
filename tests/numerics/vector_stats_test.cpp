// Statistics and histograms of TVector and TIntVector.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "kro/numerics/Math1.h"
#include "kro/numerics/Vector.h"

using kro::Vector::TIntVector;
using kro::Vector::TVector;

namespace {

void Set(TVector& v, const std::vector<double>& xs) {
    v.Resize(static_cast<std::int32_t>(xs.size()));
    for (std::size_t i = 0; i < xs.size(); ++i) v.SetVal(static_cast<std::int32_t>(i + 1), xs[i]);
}

}  // namespace

TEST(VectorStats, MeanVarIsTheSampleVarianceAndOneBelowThreeValues) {
    struct Case {
        std::vector<double> xs;
        std::int32_t first, last;
        double mean, variance;
    };
    const std::vector<Case> cases = {
        {{2, 4, 4, 4, 5, 5, 7, 9}, 1, 8, 5.0, 32.0 / 7.0},
        {{1, 2, 3}, 0, 99, 2.0, 1.0},     // bounds clamped into 1..3
        {{1, 2, 3}, 3, 1, 2.0, 1.0},      // reversed bounds ordered
        {{10, 20, 99}, 1, 2, 15.0, 1.0},  // two values: variance 1 by convention
        {{4, 8}, 2, 2, 8.0, 1.0},
        {{1e9 + 1, 1e9 + 2, 1e9 + 3}, 1, 3, 1e9 + 2, 1.0},  // large offset, no cancellation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xs.front());
        TVector v(1);
        Set(v, c.xs);
        double mean = 0, var = 0;
        v.MeanVar(c.first, c.last, mean, var);
        EXPECT_DOUBLE_EQ(mean, c.mean);
        EXPECT_DOUBLE_EQ(var, c.variance);
    }
    // Data with a NaN or an infinity has no variance: NaN, never 0 (which
    // would pass for constant data).
    for (const std::vector<double>& xs :
         {std::vector<double>{1, NAN, 3}, std::vector<double>{1, INFINITY, 3}}) {
        TVector v(1);
        Set(v, xs);
        double mean = 0, var = 0;
        v.MeanVar(1, 3, mean, var);
        EXPECT_TRUE(std::isnan(var)) << xs[1];
    }
}

TEST(VectorStats, ConstantDataHasZeroVarianceAndNoSkew) {
    // One-pass variance gives a tiny negative value here and a NaN deviation.
    for (double x : {0.1, 0.3, 1e-300, -7.77}) {
        SCOPED_TRACE(x);
        TVector v(1);
        Set(v, {x, x, x});
        double mean = 0, var = -1, skew = 1, kurt = 1;
        v.MeanVar(1, 3, mean, var);
        EXPECT_EQ(mean, x);
        EXPECT_EQ(var, 0.0);
        EXPECT_EQ(std::sqrt(var), 0.0);
        v.SkewKurt(1, 3, skew, kurt);
        EXPECT_EQ(skew, 0.0);
        EXPECT_EQ(kurt, 0.0);
    }
}

TEST(VectorStats, SkewKurtArePopulationMomentsWithExcessKurtosis) {
    TVector v(1);
    // 0, 0, 0, 3 has mean 0.75; the moments come from its deviations.
    Set(v, {0, 0, 0, 3});
    const double d[] = {-0.75, -0.75, -0.75, 2.25};
    double m2 = 0, m3 = 0, m4 = 0;
    for (double x : d) {
        m2 += x * x / 4;
        m3 += x * x * x / 4;
        m4 += x * x * x * x / 4;
    }
    double skew = 0, kurt = 0;
    v.SkewKurt(1, 4, skew, kurt);
    EXPECT_NEAR(skew, m3 / std::pow(m2, 1.5), 1e-12);
    EXPECT_NEAR(kurt, m4 / (m2 * m2) - 3, 1e-12);
    EXPECT_NEAR(skew, 2.0 / std::sqrt(3.0), 1e-12);  // 1.1547
    // symmetric data has no skew
    Set(v, {1, 2, 3});
    v.SkewKurt(1, 3, skew, kurt);
    EXPECT_NEAR(skew, 0.0, 1e-15);
    EXPECT_NEAR(kurt, 1.5 - 3, 1e-12);
}

TEST(VectorStats, QuartilesInterpolateAtOnePlusKTimesNMinusOneOverFour) {
    struct Case {
        std::vector<double> xs;
        double q1, q2, q3;
    };
    const std::vector<Case> cases = {
        {{5, 3, 1, 4, 2}, 2, 3, 4},
        {{4, 1, 3, 2}, 1.75, 2.5, 3.25},
        {{7}, 7, 7, 7},
        {{10, 0}, 2.5, 5, 7.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xs.size());
        TVector v(1);
        Set(v, c.xs);
        double q1 = 0, q2 = 0, q3 = 0;
        EXPECT_TRUE(v.Quartiles(1, static_cast<std::int32_t>(c.xs.size()), q1, q2, q3));
        EXPECT_DOUBLE_EQ(q1, c.q1);
        EXPECT_DOUBLE_EQ(q2, c.q2);
        EXPECT_DOUBLE_EQ(q3, c.q3);
        // the vector itself is not reordered
        EXPECT_EQ(v.GetVal(1), c.xs[0]);
    }
    TIntVector iv(4);
    for (std::int32_t i = 1; i <= 4; ++i) iv.SetVal(i, 5 - i);
    double q1 = 0, q2 = 0, q3 = 0;
    EXPECT_TRUE(iv.Quartiles(1, 4, q1, q2, q3));
    EXPECT_DOUBLE_EQ(q1, 1.75);
    EXPECT_DOUBLE_EQ(q3, 3.25);
}

TEST(VectorStats, QuartilesAdvanceTheProgressCounter) {
    TVector v(1);
    Set(v, {3, 1, 2});
    const std::int32_t before = kro::Math1::ProcStat;
    double q1, q2, q3;
    v.Quartiles(1, 3, q1, q2, q3);
    EXPECT_GT(kro::Math1::ProcStat, before);
}

TEST(VectorStats, MinMaxAndSumOverClampedRanges) {
    TVector v(1);
    Set(v, {4, -2, 9, 1});
    double mn = 0, mx = 0;
    v.MinMax(0, 0, mn, mx);  // element 1 only
    EXPECT_EQ(mn, 4);
    EXPECT_EQ(mx, 4);
    v.MinMax(4, 2, mn, mx);
    EXPECT_EQ(mn, -2);
    EXPECT_EQ(mx, 9);
    Set(v, {-1.75e308});  // beyond the classic start values
    v.MinMax(1, 1, mn, mx);
    EXPECT_EQ(mx, -1.75e308);
    Set(v, {1, 2, 3, 4});
    EXPECT_EQ(v.Sum(2, 10), 9);

    TIntVector iv(3);
    iv.SetVal(1, std::numeric_limits<std::int32_t>::min());
    std::int32_t imn = 0, imx = 0;
    iv.MinMax(1, 1, imn, imx);
    EXPECT_EQ(imx, std::numeric_limits<std::int32_t>::min());
}

TEST(VectorStats, MinMaxSkipsNaNsAndFindsValuesBeyondTheStartValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> xs;
        double min, max;
    };
    const std::vector<Case> cases = {
        {{nan, 1, 2}, 1, 2},  // a NaN in front hides nothing
        {{3, nan, -inf}, -inf, 3},
        {{inf, inf}, inf, inf},  // every value beyond +1.7E308
        {{1.75e308, 1.76e308}, 1.75e308, 1.76e308},
        {{-inf}, -inf, -inf},
        {{nan, nan}, 1.7e308, -1.7e308},  // no number at all: the start values
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xs.front() << " ... " << c.xs.back());
        TVector v(1);
        Set(v, c.xs);
        double mn = 0, mx = 0;
        v.MinMax(1, static_cast<std::int32_t>(c.xs.size()), mn, mx);
        EXPECT_EQ(mn, c.min);
        EXPECT_EQ(mx, c.max);
    }
}

TEST(IntVectorStats, SumsOfSquaresDoNotWrap) {
    // 50,000^2 exceeds 2^31: squares formed in 32 bits would wrap negative.
    TIntVector v(3);
    v.SetVal(1, 50000);
    v.SetVal(2, -50000);
    v.SetVal(3, 0);
    double mean = 1, var = 0;
    v.MeanVar(1, 3, mean, var);
    EXPECT_EQ(mean, 0.0);
    EXPECT_DOUBLE_EQ(var, 2.5e9);
}

TEST(VectorHistogram, CountsBinsUnderflowAndOverflow) {
    TVector v(1);
    Set(v, {-1, 0, 0.5, 9.5, 11, 10.5});
    TIntVector h(1);
    std::int32_t under = -1, over = -1, maxCount = -1;
    ASSERT_TRUE(v.Histogram(1, 6, 0, 10, 1, &h, under, over, maxCount));
    ASSERT_EQ(h.GetNrOfElements(), 10);
    EXPECT_EQ(under, 1);
    // 11 lies at the limit high + width; 10.5 would fall into an eleventh bin
    // that does not exist: both are overflow, so every value is counted once.
    EXPECT_EQ(over, 2);
    EXPECT_EQ(h.GetVal(1), 2);
    EXPECT_EQ(h.GetVal(10), 1);
    EXPECT_EQ(h.Sum(1, 10), 3);
    EXPECT_EQ(maxCount, 2);
}

TEST(VectorHistogram, PositionsOutsideReadZeroAndBadBinsAreRejected) {
    TVector v(1);
    Set(v, {5});
    TIntVector h(3);
    h.Fill(9);
    std::int32_t under = 0, over = 0, maxCount = 0;
    // positions 0 and 2 read as 0
    ASSERT_TRUE(v.Histogram(0, 2, 0, 10, 5, &h, under, over, maxCount));
    EXPECT_EQ(h.GetNrOfElements(), 2);
    EXPECT_EQ(h.GetVal(1), 2);
    EXPECT_EQ(h.GetVal(2), 1);
    // an empty range clears the histogram and counts nothing
    ASSERT_TRUE(v.Histogram(2, 1, 0, 10, 5, &h, under, over, maxCount));
    EXPECT_EQ(h.Sum(1, 2), 0);

    h.Fill(9);
    for (double width : {0.01, 0.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(width);
        EXPECT_FALSE(v.Histogram(1, 1, 0, 10, width, &h, under, over, maxCount));
        EXPECT_EQ(h.GetNrOfElements(), 2);
        EXPECT_EQ(h.GetVal(1), 9);
    }
    EXPECT_TRUE(v.Histogram(1, 1, 0, 10, 0.02, &h, under, over, maxCount));  // 500 bins
    EXPECT_FALSE(v.Histogram(1, 1, 0, 10, 1, nullptr, under, over, maxCount));
}
