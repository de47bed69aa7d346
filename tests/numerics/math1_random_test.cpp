// Random generators of Math1: LongRand sequences, GRandom and BRandom on the
// platform generator, and TRandGen's table and draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "kro/numerics/Math1.h"
#include "kro/numerics/Statis.h"
#include "kro/runtime/Random.h"
#include "numerics/Math1_random.h"

using kro::Math1::LongRand;
using kro::Math1::TRandGen;

// Sequences from tests/numerics/data/make_random_tables.py.
TEST(Math1Random, LongRandFromLoadAndFromSeeds) {
    // First, before any seed: the seeds set at load (the first raised from 0).
    EXPECT_DOUBLE_EQ(LongRand(0), 0.7813715588283769);
    EXPECT_DOUBLE_EQ(LongRand(0), 0.10303988764050409);
    struct Case {
        std::int32_t seed;
        double want[4];
    };
    const std::vector<Case> cases = {
        {1, {0.2979690208513005, 0.6968748289645017, 0.6440085868716272, 0.8541923406552778}},
        {-7, {0.05906895934284684, 0.7702409555579002, 0.6838327377594726, 0.9402944530049706}},
        {123456789,
         {0.9715454786547153, 0.04369184231243661, 0.6405228147211792, 0.9670860364853303}},
        // Seeds that used to zero all three generators (0.0 for ever) or
        // the third.
        {990923,
         {0.0030939668188116583, 0.5581202806220609, 0.40072222349514663, 0.2773623841479389}},
        {-616792,
         {0.11583830632449144, 0.44020445307148487, 0.06041008209916798, 0.4638339454278819}},
        {-431784, {0.7092358661792182, 0.3215135679669152, 0.7670021529819114, 0.7858763603172355}},
        {INT32_MIN,
         {0.38351777806779497, 0.3710590321710132, 0.3400243243337062, 0.8361647094981182}},
    };
    for (int round = 0; round < 2; ++round) {  // the same seed restarts the same sequence
        for (const Case& c : cases) {
            SCOPED_TRACE(c.seed);
            EXPECT_DOUBLE_EQ(LongRand(c.seed), c.want[0]);
            for (int i = 1; i < 4; ++i) EXPECT_DOUBLE_EQ(LongRand(0), c.want[i]);
        }
    }
}

TEST(Math1Random, BRandomEnds) {
    kro::platform::RandSeed = 5;
    int trues = 0;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_TRUE(kro::Math1::BRandom(1.5));
        EXPECT_TRUE(kro::Math1::BRandom(1.0));
        EXPECT_FALSE(kro::Math1::BRandom(0));
        EXPECT_FALSE(kro::Math1::BRandom(-1));
        trues += kro::Math1::BRandom(0.25);
    }
    EXPECT_NEAR(trues, 250, 60);
}

TEST(Math1Random, GRandomIsStandardNormalAndReproducible) {
    kro::platform::RandSeed = 77;
    std::vector<double> first;
    double sum = 0, sum2 = 0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const double x = kro::Math1::GRandom();
        if (i < 10) first.push_back(x);
        sum += x;
        sum2 += x * x;
    }
    EXPECT_NEAR(sum / n, 0.0, 0.01);
    EXPECT_NEAR(sum2 / n, 1.0, 0.01);
    kro::platform::RandSeed = 77;
    for (double x : first) EXPECT_EQ(kro::Math1::GRandom(), x);
}

TEST(Math1Random, PolarMethodSkipsTheCentre) {
    // a = b = 0 gives s = 0, which has no direction: drawn again.
    const std::vector<double> script = {0.5, 0.5, 0.75, 0.5};
    std::size_t at = 0;
    double other = 0;
    const double x = kro::math1_detail::PolarPair([&] { return script[at++]; }, other);
    EXPECT_EQ(at, 4u);
    EXPECT_EQ(x, 0.0);
    EXPECT_NEAR(other, 0.5 * std::sqrt(-2 * std::log(0.25) / 0.25), 1e-15);
}

TEST(Math1Random, TableResolutionAndCells) {
    TRandGen g;
    EXPECT_EQ(g.GetResolution(), 500);
    EXPECT_EQ(g.GetProbability(500), 1.0);
    EXPECT_EQ(g.GetProbability(501), 0.0);
    EXPECT_EQ(g.GetProbability(0), 0.0);
    g.SetResolution(5);
    EXPECT_EQ(g.GetResolution(), 10);
    g.SetResolution(10000);
    EXPECT_EQ(g.GetResolution(), 4000);
    g.SetProbability(1, 2);
    EXPECT_EQ(g.GetProbability(1), 1.0);
    g.SetProbability(1, -1);
    EXPECT_EQ(g.GetProbability(1), 0.0);
    g.SetProbability(2, 0.25);
    EXPECT_EQ(g.GetProbability(2), 0.25);
    g.SetProbability(4001, 0.5);  // ignored
    g.SetResolution(12);
    EXPECT_EQ(g.GetProbability(1), 1.0);  // a new table of 1.0
}

TEST(Math1Random, LambdaAndIndexOfLambda) {
    TRandGen g;
    g.SetResolution(10);
    g.SetRangeLow(0);
    g.SetRangeHigh(10);
    struct LambdaCase {
        std::int32_t i;
        double lambda;
    };
    for (const LambdaCase& c : {LambdaCase{1, 0}, LambdaCase{10, 9}, LambdaCase{0, 0},
                                LambdaCase{11, 10}, LambdaCase{-5, 0}, LambdaCase{5, 4}})
        EXPECT_EQ(g.GetLambda(c.i), c.lambda) << c.i;
    struct IndexCase {
        double x;
        std::int32_t index;
    };
    for (const IndexCase& c :
         {IndexCase{9.5, 10}, IndexCase{10, 11}, IndexCase{-1, 0}, IndexCase{0, 1},
          IndexCase{0.999, 1}, IndexCase{1, 2}, IndexCase{10.5, 11}})
        EXPECT_EQ(g.IndexOfLambda(c.x), c.index) << c.x;
    // An empty interval: below, at, above.
    g.SetRangeHigh(0);
    EXPECT_EQ(g.IndexOfLambda(-1), 0);
    EXPECT_EQ(g.IndexOfLambda(0), 1);
    EXPECT_EQ(g.IndexOfLambda(1), 11);
}

TEST(Math1Random, ShapesAndNormalize) {
    TRandGen g;
    g.SetResolution(10);
    g.SetRangeLow(0);
    g.SetRangeHigh(10);
    g.NormalDistri(3, 2);
    EXPECT_NEAR(g.GetProbability(4), 1.0, 1e-15);  // lambda 3
    EXPECT_NEAR(g.GetProbability(6), std::exp(-1.0 / 2), 1e-15);
    // No spread: the cell holding the mean is 1, every other 0 (not 0/0).
    // So is a deviation whose square underflows, at a mean on a cell's centre.
    for (const double sd : {0.0, 1e-170}) {
        g.NormalDistri(3, sd);
        for (std::int32_t i = 1; i <= 10; ++i)
            EXPECT_EQ(g.GetProbability(i), i == 4 ? 1.0 : 0.0) << sd << " " << i;
    }
    g.NormalDistri(3.5, 0);
    for (std::int32_t i = 1; i <= 10; ++i) EXPECT_EQ(g.GetProbability(i), i == 4 ? 1.0 : 0.0) << i;
    g.WeibullDistri(3, 5);
    EXPECT_EQ(g.GetProbability(1), 0.0);
    EXPECT_NEAR(g.GetProbability(6), kro::Statis::WeibullDensity(5, 3, 5), 1e-15);
    g.Normalize();
    double mn = 1, mx = 0;
    for (std::int32_t i = 1; i <= 10; ++i) {
        mn = std::min(mn, g.GetProbability(i));
        mx = std::max(mx, g.GetProbability(i));
    }
    EXPECT_EQ(mn, 0.0);
    EXPECT_EQ(mx, 1.0);
    g.UniformDistri();
    g.SetProbability(3, 0.5);
    g.UniformDistri();
    EXPECT_EQ(g.GetProbability(3), 1.0);
    g.Normalize();  // constant: unchanged
    EXPECT_EQ(g.GetProbability(3), 1.0);
}

namespace {

// Chi-square of n draws counted in the table's cells against the
// distribution the table describes (linear between cells, falling to 0
// over the last one).
double GoodnessOfFit(TRandGen& g, int n) {
    const std::int32_t r = g.GetResolution();
    std::vector<double> mass(r), count(r, 0.0);
    double total = 0;
    for (std::int32_t k = 1; k <= r; ++k) {
        const double next = k < r ? g.GetProbability(k + 1) : 0.0;
        mass[k - 1] = (g.GetProbability(k) + next) / 2;
        total += mass[k - 1];
    }
    for (int i = 0; i < n; ++i) {
        const std::int32_t k = g.IndexOfLambda(g.GetRandNum());
        if (k >= 1 && k <= r) count[k - 1] += 1;
    }
    double chi2 = 0;
    for (std::int32_t k = 0; k < r; ++k) {
        const double expected = n * mass[k] / total;
        if (expected > 0) chi2 += (count[k] - expected) * (count[k] - expected) / expected;
    }
    return chi2;
}

}  // namespace

TEST(Math1Random, DrawsFollowTheTable) {
    kro::platform::RandSeed = 2024;
    TRandGen g;
    g.SetResolution(40);
    g.SetRangeLow(0);
    g.SetRangeHigh(1.5);
    // This Weibull density peaks at 2.35: cells above 1 must not be accepted
    // outright, or the peak flattens.
    g.WeibullDistri(3, 0.5);
    EXPECT_GT(g.GetProbability(14), 2.0);
    EXPECT_LT(GoodnessOfFit(g, 100000), kro::Statis::chi2DistriQuantile(0.999, 39));
    g.NormalDistri(0.7, 0.2);
    EXPECT_LT(GoodnessOfFit(g, 100000), kro::Statis::chi2DistriQuantile(0.999, 39));
    // A uniform table spreads evenly over [low, high).
    g.UniformDistri();
    g.SetRangeLow(0);
    g.SetRangeHigh(1);
    for (int i = 0; i < 1000; ++i) {
        const double x = g.GetRandNum();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
    }
}

TEST(Math1Random, TableWithoutAPositiveCellRaises) {
    TRandGen g;
    g.SetResolution(10);
    for (std::int32_t i = 1; i <= 10; ++i) g.SetProbability(i, 0);
    try {
        g.GetRandNum();
        FAIL() << "no exception";
    } catch (const kro::Math1::EKROMath1Error& e) {
        EXPECT_STREQ(e.what(), "no positive cell in the probability table");
    }
}
