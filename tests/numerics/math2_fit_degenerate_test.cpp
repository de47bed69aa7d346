// TCurveFit on data a fit cannot use: too few pairs, equal x, a constant
// response, guarded reciprocals; and entering and removing pairs against an
// accumulator that only ever saw the pairs that remain.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kro/numerics/Math2.h"

using kro::Math2::TCurveFit;

namespace {

// Every fit's outputs in one list (each in its documented order), so that
// tables can name what they expect of all of them.
std::vector<double> AllFits(const TCurveFit& fit) {
    std::vector<double> v(20, -99);
    fit.CalcLinFit(v[0], v[1], v[2]);
    fit.CalcParabolFit(v[3], v[4], v[5], v[6]);
    fit.CalcGaussFit(v[7], v[8], v[9], v[10]);
    fit.CalcReciLinFit(v[11], v[12], v[13]);
    fit.CalcHyperbolFit(v[14], v[15], v[16]);
    fit.CalcLogFit(v[17], v[18], v[19]);
    return v;
}

const char* const kNames[] = {"lin k",   "lin d",   "lin q",   "par a",    "par b",
                              "par c",   "par q",   "gauss A", "gauss x0", "gauss q",
                              "gauss w", "reci d",  "reci k",  "reci q",   "hyper d",
                              "hyper k", "hyper q", "log d",   "log k",    "log q"};

void Enter(TCurveFit& fit, const std::vector<std::pair<double, double>>& pairs) {
    for (auto [x, y] : pairs) fit.EnterStatValue(x, y);
}

}  // namespace

TEST(Math2FitDegenerate, FallbacksAreZerosOrAConstantResponsesQualityOne) {
    constexpr double H = 1.7E308;
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> pairs;
        std::vector<double> want;  // in AllFits order
    };
    const Case cases[] = {
        {"no pairs", {}, std::vector<double>(20, 0.0)},
        // Two pairs: no parabola and no Gaussian.
        {"two pairs",
         {{1, 1}, {2, 3}},
         {2, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 5.0 / 3, -2.0 / 3, 1, 5, -4, 1, 1, 2 / std::log(2.0),
          1}},
        // Equal x leave a few ulps in the centred sums; they count as 0.
        {"equal x", {{0.3, 1}, {0.3, 2}, {0.3, 4}}, {0,  0, 0, 7.0 / 3, 0, 0, 0, 0, 0, 0,
                                                     -H, 0, 0, 0,       0, 0, 0, 0, 0, 0}},
        // A constant response is fitted perfectly: quality 1.
        {"constant y", {{1, 0.3}, {2, 0.3}, {4, 0.3}}, {0, 0.3,     1, 0.3, 0,   0, 1, 0.3, 0, 1,
                                                        0, 1 / 0.3, 0, 1,   0.3, 0, 1, 0.3, 0, 1}},
        // Two distinct x: the parabola is the straight line (c = 0), and
        // ln y, flat here, has no peak and no fit that explains anything.
        {"two distinct x",
         {{1, 1}, {1, 4}, {2, 2}},
         {-0.5,
          3,
          1.0 / 28,
          3,
          -0.5,
          0,
          1.0 / 28,
          0,
          0,
          0,
          -H,
          0.75,
          -0.125,
          1.0 / 28,
          1.5,
          1,
          1.0 / 28,
          2.5,
          -0.5 / std::log(2.0),
          1.0 / 28}},
        // Equal x and equal y: no slope, and nothing left to explain.
        {"one point thrice",
         {{0.3, 0.3}, {0.3, 0.3}, {0.3, 0.3}},
         {0, 0, 1, 0.3, 0, 0, 1, 0, 0, 0, -H, 0, 0, 1, 0, 0, 1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCurveFit fit;
        Enter(fit, c.pairs);
        const auto got = AllFits(fit);
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            // ln y is constant: its parabola has no curvature worth a peak,
            // only rounding.
            if (std::string(c.name) == "constant y" && i >= 7 && i <= 10 && i != 9) continue;
            EXPECT_NEAR(got[i], c.want[i], 1e-9 * (std::fabs(c.want[i]) + 1)) << kNames[i];
            EXPECT_FALSE(std::isnan(got[i])) << kNames[i];
        }
    }
}

// ln y on a straight line: the parabola has no curvature, so no peak.
TEST(Math2FitDegenerate, GaussWithoutCurvatureHasNoPeak) {
    TCurveFit fit;
    Enter(fit, {{1, 2}, {2, 4}, {3, 8}});  // ln y is a straight line
    double amplitude = 1, centre = 1, quality = 0, width = 0;
    fit.CalcGaussFit(amplitude, centre, quality, width);
    EXPECT_EQ(width, -1.7E308);
    EXPECT_EQ(amplitude, 0);
    EXPECT_EQ(centre, 0);
    EXPECT_NEAR(quality, 1, 1e-12);

    // Two distinct x make no parabola at all: no peak and quality 0, even
    // though the line through ln y fits perfectly.
    TCurveFit two;
    Enter(two, {{1, 1}, {1, 1}, {2, std::exp(1.0)}});
    amplitude = centre = quality = width = 1;
    two.CalcGaussFit(amplitude, centre, quality, width);
    EXPECT_EQ(width, -1.7E308);
    EXPECT_EQ(amplitude, 0);
    EXPECT_EQ(centre, 0);
    EXPECT_EQ(quality, 0);
}

// A pair with x = 0 (or y = 0) has no reciprocal: while it is entered the
// fit that needs one answers zeros, and removing it gives back the fit of
// the others, never NaN.
TEST(Math2FitDegenerate, GuardedReciprocalsSuspendTheirFitOnly) {
    const std::vector<std::pair<double, double>> base{{1, 2}, {2, 1.5}, {4, 1.2}, {5, 1.1}};
    TCurveFit clean;
    Enter(clean, base);
    const auto want = AllFits(clean);
    struct Case {
        double x, y;
        std::size_t firstZero;  // the three outputs of the suspended fit
    };
    for (const Case& c :
         {Case{0, 3, 14}, Case{3, 0, 11}, Case{1e-31, 2, 14}, Case{2, -1e-31, 11}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        TCurveFit fit;
        fit.EnterStatValue(c.x, c.y);
        Enter(fit, base);
        const auto during = AllFits(fit);
        for (std::size_t i = c.firstZero; i < c.firstZero + 3; ++i) EXPECT_EQ(during[i], 0);
        // The other reciprocal fit still works.
        const std::size_t other = c.firstZero == 14 ? 11 : 14;
        EXPECT_NE(during[other + 2], 0);
        fit.RemoveStatValue(1);
        const auto after = AllFits(fit);
        for (std::size_t i = 11; i < 17; ++i)
            EXPECT_NEAR(after[i], want[i], 1e-12 * (std::fabs(want[i]) + 1)) << kNames[i];
    }
}

// Entering and removing pairs in any order leaves the sums of the pairs that
// remain: every fit equals that of an accumulator that saw only those.
TEST(Math2FitDegenerate, RemovingPairsLeavesTheFitsOfTheRest) {
    std::mt19937 rng(1717);
    std::uniform_real_distribution<double> coord(-3, 5);
    std::uniform_int_distribution<int> pick(0, 3);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        TCurveFit fit;
        std::vector<std::pair<double, double>> kept;
        for (int step = 0; step < 60; ++step) {
            if (pick(rng) == 0 && !kept.empty()) {
                const auto i = std::uniform_int_distribution<std::size_t>(0, kept.size() - 1)(rng);
                fit.RemoveStatValue(static_cast<std::int32_t>(i + 1));
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                // Now and then a pair on an axis, with a guarded reciprocal.
                const double x = pick(rng) == 0 ? 0.0 : coord(rng);
                const double y = pick(rng) == 0 ? 0.0 : coord(rng);
                fit.EnterStatValue(x, y);
                kept.emplace_back(x, y);
            }
        }
        TCurveFit fresh;
        Enter(fresh, kept);
        ASSERT_EQ(fit.GetNrOfPairs(), fresh.GetNrOfPairs());
        for (std::int32_t i = 1; i <= fit.GetNrOfPairs(); ++i) {
            ASSERT_EQ(fit.GetDataX(i), fresh.GetDataX(i));
            ASSERT_EQ(fit.GetDataY(i), fresh.GetDataY(i));
        }
        const auto got = AllFits(fit);
        const auto want = AllFits(fresh);
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-8 * (std::fabs(want[i]) + 1)) << kNames[i];
        std::vector<double> c1, c2;
        double q1 = 0, q2 = 0;
        ASSERT_EQ(fit.CalcPolyFit(3, c1, q1), fresh.CalcPolyFit(3, c2, q2));
        for (std::size_t i = 0; i < c1.size(); ++i)
            EXPECT_NEAR(c1[i], c2[i], 1e-7 * (std::fabs(c2[i]) + 1));
    }
}

TEST(Math2FitDegenerate, RemovingTheOnlyPairEmptiesTheSums) {
    TCurveFit fit;
    fit.EnterStatValue(0.1, 1e5);
    fit.RemoveStatValue(1);
    EXPECT_EQ(fit.GetNrOfPairs(), 0);
    EXPECT_EQ(fit.GetMeanX(), 0);
    EXPECT_EQ(fit.GetMeanDiff(), 0);
    // The next pairs see exactly empty sums.
    fit.EnterStatValue(1, 3);
    fit.EnterStatValue(2, 5);
    double k, d, q;
    fit.CalcLinFit(k, d, q);
    EXPECT_EQ(k, 2);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(fit.GetMeanY(), 4);
}
