// TCurveFit: the regressions and statistics against least squares computed
// with numpy (tests/numerics/data/make_fit_tables.py), and the cases the
// fits are known by.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "kro/numerics/Math2.h"
#include "ref_table.h"

using kro::Math2::TCurveFit;

namespace {

void Enter(TCurveFit& fit, const std::vector<double>& x, const std::vector<double>& y) {
    for (std::size_t i = 0; i < x.size(); ++i) fit.EnterStatValue(x[i], y[i]);
}

void ExpectClose(const std::vector<double>& got, const std::vector<double>& want, double rel) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], rel * (std::fabs(want[i]) + 1)) << "value " << i;
}

}  // namespace

TEST(Math2Fit, FitsMatchLeastSquares) {
    const auto ref = kro_test::ReadRefTable("fit.txt");
    ASSERT_EQ(ref.count("x"), 1u);
    TCurveFit fit;
    Enter(fit, ref.at("x")[0], ref.at("y")[0]);
    double a, b, c, q;
    fit.CalcLinFit(a, b, q);
    SCOPED_TRACE("lin");
    ExpectClose({a, b, q}, ref.at("lin")[0], 1e-12);
    fit.CalcParabolFit(a, b, c, q);
    ExpectClose({a, b, c, q}, ref.at("parabola")[0], 1e-11);
    fit.CalcReciLinFit(a, b, q);
    ExpectClose({a, b, q}, ref.at("reci")[0], 1e-12);
    fit.CalcHyperbolFit(a, b, q);
    ExpectClose({a, b, q}, ref.at("hyper")[0], 1e-12);
    fit.CalcLogFit(a, b, q);
    ExpectClose({a, b, q}, ref.at("log")[0], 1e-12);

    std::int32_t n;
    double v[7];
    fit.CalcStatistics(n, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    const auto& stats = ref.at("stats")[0];
    EXPECT_EQ(n, static_cast<std::int32_t>(stats[0]));
    ExpectClose({v, v + 7}, {stats.begin() + 1, stats.end()}, 1e-12);
    EXPECT_DOUBLE_EQ(fit.GetRxy(), v[6]);
}

// The normal equations in raw power sums lose digits with every order, and
// the quality, a difference of two nearly equal sums, loses more: at order 8
// on these data the coefficients keep three digits and the quality one.
TEST(Math2Fit, PolyFitMatchesPolyfitUpToOrderEight) {
    const auto ref = kro_test::ReadRefTable("fit.txt");
    TCurveFit fit;
    Enter(fit, ref.at("x")[0], ref.at("y")[0]);
    const double coefTol[] = {1e-15, 5e-15, 2e-13, 1e-11, 1e-10, 2e-8, 3e-7, 5e-5, 1e-2};
    const double qualityTol[] = {1e-15, 1e-12, 1e-11, 1e-10, 5e-9, 2e-7, 2e-6, 5e-4, 0.1};
    for (const auto& want : ref.at("poly")) {
        const auto order = static_cast<std::int32_t>(want[0]);
        SCOPED_TRACE(order);
        std::vector<double> coef{99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
        double q = -1;
        ASSERT_TRUE(fit.CalcPolyFit(order, coef, q));
        ASSERT_EQ(coef.size(), static_cast<std::size_t>(order + 1));
        ExpectClose(coef, {want.begin() + 2, want.end()}, coefTol[order]);
        EXPECT_NEAR(q, want[1], qualityTol[order]);
    }
    // The sums reach x^17: order 9 would need x^18.
    std::vector<double> untouched{1, 2};
    double q = 5;
    EXPECT_FALSE(fit.CalcPolyFit(9, untouched, q));
    EXPECT_FALSE(fit.CalcPolyFit(-1, untouched, q));
    EXPECT_EQ(untouched, (std::vector<double>{1, 2}));
    EXPECT_EQ(q, 5);
}

TEST(Math2Fit, GaussFitIsTheParabolaOfLnY) {
    const auto ref = kro_test::ReadRefTable("fit.txt");
    TCurveFit fit;
    Enter(fit, ref.at("gx")[0], ref.at("gy")[0]);
    double amplitude, centre, quality, width;
    fit.CalcGaussFit(amplitude, centre, quality, width);
    ExpectClose({amplitude, centre, quality, width}, ref.at("gauss")[0], 1e-11);
    // Pairs without a logarithm take no part at all, not even in the count.
    fit.EnterStatValue(0.5, 0.0);
    fit.EnterStatValue(7.0, -2.0);
    double a2, c2, q2, w2;
    fit.CalcGaussFit(a2, c2, q2, w2);
    ExpectClose({a2, c2, q2, w2}, ref.at("gauss")[0], 1e-11);
}

TEST(Math2Fit, ThreePointsOnALine) {
    TCurveFit fit;
    Enter(fit, {1, 2, 3}, {3, 5, 7});
    double k, d, q;
    fit.CalcLinFit(k, d, q);
    EXPECT_NEAR(k, 2, 1e-14);
    EXPECT_NEAR(d, 1, 1e-14);
    EXPECT_NEAR(q, 1, 1e-14);
    std::vector<double> coef;
    ASSERT_TRUE(fit.CalcPolyFit(1, coef, q));
    EXPECT_NEAR(coef[0], 1, 1e-12);
    EXPECT_NEAR(coef[1], 2, 1e-12);
    EXPECT_NEAR(q, 1, 1e-12);
    EXPECT_FALSE(fit.CalcPolyFit(3, coef, q));  // order >= n
    EXPECT_TRUE(fit.CalcPolyFit(2, coef, q));
}

// The log fit counts only the pairs whose ln x exists: (0, 7) must not pull
// the line through (1, 0), (e, 1), (e^2, 2) away.
TEST(Math2Fit, LogFitDividesByThePairsThatTookPart) {
    TCurveFit fit;
    Enter(fit, {1, std::exp(1.0), std::exp(2.0), 0}, {0, 1, 2, 7});
    double d, k, q;
    fit.CalcLogFit(d, k, q);
    EXPECT_NEAR(d, 0, 1e-14);
    EXPECT_NEAR(k, 1, 1e-14);
    EXPECT_NEAR(q, 1, 1e-14);
    // With a single usable pair there is no fit.
    TCurveFit one;
    Enter(one, {2, -1, 0}, {1, 2, 3});
    one.CalcLogFit(d, k, q);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(q, 0);
}

TEST(Math2Fit, StatisticsByCount) {
    struct Case {
        std::vector<double> x, y;
        std::int32_t n;
        double meanX, meanY, sdX, sdY, meanDiff, sdDiff, r;
    };
    const Case cases[] = {
        {{}, {}, 0, 0, 0, 0, 0, 0, 0, 0},
        // Two pairs: means only.
        {{1, 3}, {2, 6}, 2, 2, 4, 0, 0, -2, 0, 0},
        {{1, 2, 3}, {2, 4, 6}, 3, 2, 4, 1, 2, -2, 1, 1},
        {{1, 2, 3}, {6, 4, 2}, 3, 2, 4, 1, 2, -2, 3, -1},
        // Equal values: deviation 0 (not the rounding of the sums) and no r.
        {{0.3, 0.3, 0.3},
         {1, 2, 4},
         3,
         0.3,
         7.0 / 3,
         0,
         std::sqrt(7.0 / 3),
         0.3 - 7.0 / 3,
         std::sqrt(7.0 / 3),
         0},
        // All x zero: sum x^2 is not positive.
        {{0, 0, 0}, {1, 2, 3}, 3, 0, 2, 0, 1, -2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x.size());
        TCurveFit fit;
        Enter(fit, c.x, c.y);
        std::int32_t n = -1;
        double v[7];
        fit.CalcStatistics(n, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        EXPECT_EQ(n, c.n);
        const double want[] = {c.meanX, c.meanY, c.sdX, c.sdY, c.meanDiff, c.sdDiff, c.r};
        for (int i = 0; i < 7; ++i) EXPECT_NEAR(v[i], want[i], 1e-14) << "output " << i;
        EXPECT_EQ(fit.GetMeanX(), v[0]);
        EXPECT_EQ(fit.GetStdDevY(), v[3]);
        EXPECT_EQ(fit.GetStdDevDiff(), v[5]);
        EXPECT_EQ(fit.GetRxy(), v[6]);
    }
}

TEST(Math2Fit, PairsAreKeptInEntryOrderAndGrowBeyondTheFirstBlock) {
    TCurveFit fit;
    for (int i = 1; i <= 2500; ++i) fit.EnterStatValue(i, -i);
    EXPECT_EQ(fit.GetNrOfPairs(), 2500);
    EXPECT_EQ(fit.GetDataX(1), 1);
    EXPECT_EQ(fit.GetDataY(2500), -2500);
    EXPECT_EQ(fit.GetDataX(0), 0);
    EXPECT_EQ(fit.GetDataY(2501), 0);
    // Removing moves every later pair up, far beyond 255 of them.
    fit.RemoveStatValue(3);
    EXPECT_EQ(fit.GetNrOfPairs(), 2499);
    EXPECT_EQ(fit.GetDataX(3), 4);
    EXPECT_EQ(fit.GetDataY(2499), -2500);
    EXPECT_EQ(fit.GetDataX(2500), 0);
    fit.RemoveStatValue(0);
    fit.RemoveStatValue(2500);
    EXPECT_EQ(fit.GetNrOfPairs(), 2499);
    fit.Init();
    EXPECT_EQ(fit.GetNrOfPairs(), 0);
    EXPECT_EQ(fit.GetDataX(1), 0);
    EXPECT_EQ(fit.GetMeanX(), 0);
}

// The exponential and power laws are straight lines in logarithms, over the
// pairs whose logarithms exist.
TEST(Math2Fit, ExpAndPowerFitsAreLinesInLogs) {
    TCurveFit fit;
    for (double x : {0.5, 1.0, 2.0, 3.5}) fit.EnterStatValue(x, 1.5 * std::exp(-0.4 * x));
    fit.EnterStatValue(2.5, 0.0);  // no ln y
    double a, b, q;
    EXPECT_EQ(fit.CalcExpFit(a, b, q), 4);
    EXPECT_NEAR(a, 1.5, 1e-14);
    EXPECT_NEAR(b, -0.4, 1e-14);
    EXPECT_NEAR(q, 1, 1e-14);
    TCurveFit power;
    for (double x : {0.5, 1.0, 2.0, 3.5}) power.EnterStatValue(x, 2 * std::pow(x, 1.7));
    power.EnterStatValue(-1, 3);  // no ln x
    power.EnterStatValue(0, 0);
    EXPECT_EQ(power.CalcPowerFit(a, b, q), 4);
    EXPECT_NEAR(a, 2, 1e-14);
    EXPECT_NEAR(b, 1.7, 1e-14);
    EXPECT_EQ(power.GetLogFitPairs(), 4);
    EXPECT_EQ(power.GetGaussFitPairs(), 5);
    EXPECT_EQ(power.GetGuardedXPairs(), 1);
    EXPECT_EQ(power.GetGuardedYPairs(), 1);
    TCurveFit one;
    one.EnterStatValue(1, 1);
    one.EnterStatValue(2, -1);
    EXPECT_EQ(one.CalcExpFit(a, b, q), 1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(q, 0);
}
