// TCurveFit's cubic spline against scipy's CubicSpline
// (tests/numerics/data/make_fit_tables.py), its end conditions, its errors,
// and the interval search that starts from the last interval.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "kro/numerics/Math2.h"
#include "ref_table.h"
#include "support/ThrowMsg.h"

using kro::Math2::EKROMath2Error;
using kro::Math2::TCurveFit;

namespace {

void EnterKnots(TCurveFit& fit, const std::map<std::string, kro_test::RefRows>& ref) {
    const auto& kx = ref.at("kx")[0];
    const auto& ky = ref.at("ky")[0];
    for (std::size_t i = 0; i < kx.size(); ++i) fit.EnterStatValue(kx[i], ky[i]);
}

}  // namespace

TEST(Math2Spline, MatchesScipyWithEachEndCondition) {
    const auto ref = kro_test::ReadRefTable("spline.txt");
    ASSERT_EQ(ref.count("kx"), 1u);
    struct Case {
        const char* table;
        bool natural1, naturalN;
    };
    for (const Case& c :
         {Case{"natural", true, true}, Case{"clamped", false, false}, Case{"mixed", true, false}}) {
        SCOPED_TRACE(c.table);
        TCurveFit fit;
        EnterKnots(fit, ref);  // out of order: the sort keeps the pairs together
        fit.SetNatural1(c.natural1);
        fit.SetNaturalN(c.naturalN);
        fit.SetY1Dash(1.0);
        fit.SetYNDash(-0.5);
        const auto& at = ref.at("at")[0];
        const auto& want = ref.at(c.table)[0];
        for (std::size_t i = 0; i < at.size(); ++i)
            EXPECT_NEAR(fit.CubicSpline(at[i]), want[i], 1e-13) << "at " << at[i];
    }
}

TEST(Math2Spline, EveryChangeRebuildsTheTables) {
    const auto ref = kro_test::ReadRefTable("spline.txt");
    TCurveFit fit;
    EnterKnots(fit, ref);
    const double natural = fit.CubicSpline(0.3);
    fit.SetNatural1(false);
    fit.SetY1Dash(1.0);
    fit.SetYNDash(-0.5);
    fit.SetNaturalN(false);
    EXPECT_NE(fit.CubicSpline(0.3), natural);
    fit.SetNatural1(true);
    fit.SetNaturalN(true);
    EXPECT_EQ(fit.CubicSpline(0.3), natural);
    // A new pair, a removed pair: the next value comes from the new tables.
    fit.EnterStatValue(0.35, 10.0);
    EXPECT_NEAR(fit.CubicSpline(0.35), 10.0, 1e-12);
    fit.RemoveStatValue(fit.GetNrOfPairs());
    EXPECT_EQ(fit.CubicSpline(0.3), natural);
    // Init forgets the spline with the pairs.
    fit.Init();
    EXPECT_THROW_MSG(fit.CubicSpline(0.3), EKROMath2Error,
                     "CubicSpline: at least two pairs are needed");
}

TEST(Math2Spline, CollinearPointsGiveTheirLine) {
    TCurveFit fit;
    for (double x : {3.0, -1.0, 0.5, 2.0}) fit.EnterStatValue(x, 2 * x - 1);
    for (double x : {-3.0, -1.0, 0.0, 1.7, 3.0, 10.0})
        EXPECT_NEAR(fit.CubicSpline(x), 2 * x - 1, 1e-13);
    // Two pairs make a straight line too.
    TCurveFit two;
    two.EnterStatValue(1, 1);
    two.EnterStatValue(3, 2);
    EXPECT_DOUBLE_EQ(two.CubicSpline(2), 1.5);
}

TEST(Math2Spline, RefusesTablesItCannotInterpolate) {
    struct Case {
        std::vector<double> x;
        const char* message;
    };
    const Case cases[] = {
        {{}, "CubicSpline: at least two pairs are needed"},
        {{1}, "CubicSpline: at least two pairs are needed"},
        {{0, 1, 2, 1}, "CubicSpline: the tabulated values are not distinct"},
        // Apart, but closer than 1E-100: the second derivatives would be NaN
        // everywhere, not only near the pair.
        {{5, 1e-101, 0, 9}, "CubicSpline: the tabulated values are not distinct"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x.size());
        TCurveFit fit;
        for (double x : c.x) fit.EnterStatValue(x, x * x);
        EXPECT_THROW_MSG(fit.PrepareSpline(), EKROMath2Error, c.message);
        EXPECT_THROW_MSG(fit.CubicSpline(7.0), EKROMath2Error, c.message);
    }
}

// The search starts from the interval of the last call; whatever the order
// of the points, the value is bit for bit the one a fresh bisection gives.
TEST(Math2Spline, RememberedIntervalGivesTheBisectionsValue) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> u(-2, 12);
    TCurveFit fit;
    std::vector<double> knots;
    for (int i = 0; i < 40; ++i) {
        const double x = i * 0.25 + (i % 3) * 0.01;
        knots.push_back(x);
        fit.EnterStatValue(x, std::sin(x));
    }
    std::vector<double> points(knots);  // exactly on the knots, too
    for (int i = 0; i < 300; ++i) points.push_back(u(rng));
    std::vector<double> sorted(points);
    std::sort(sorted.begin(), sorted.end());
    points.insert(points.end(), sorted.begin(), sorted.end());
    points.insert(points.end(), sorted.rbegin(), sorted.rend());
    points.push_back(std::nan(""));
    TCurveFit fresh;
    for (std::int32_t i = 1; i <= fit.GetNrOfPairs(); ++i)
        fresh.EnterStatValue(fit.GetDataX(i), fit.GetDataY(i));
    for (double x : points) {
        fresh.PrepareSpline();  // forgets the last interval
        const double want = fresh.CubicSpline(x);
        const double got = fit.CubicSpline(x);
        if (std::isnan(want))
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_EQ(got, want) << "at " << x;
    }
}
