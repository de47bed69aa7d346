// The axis tick rule: distances of 1, 2 or 5 times a power of ten and the
// first tick at or beyond the low end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "kro/numerics/Math1.h"

namespace M = kro::Math1;

namespace {

struct Ticks {
    double first = -1;
    double distance = -1;
    std::uint16_t sub = 0;
};

Ticks ticks(std::int32_t n, double low, double high) {
    Ticks t;
    M::CalcScalePars(n, low, high, t.first, t.distance, t.sub);
    return t;
}

}  // namespace

TEST(CalcScalePars, ChoosesOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        std::int32_t n;
        double low, high;
        double first, distance;
        std::uint16_t sub;
    };
    const Case cases[] = {
        {5, 0, 6, 0, 1, 5},
        {4, 0, 10, 0, 2, 4},  // 2.5 lies between 10^lg2 and 10^lg5
        {10, 0, 70, 0, 5, 5},
        {4, 10, 0, 10, -2, 4},  // descending axis
        {4, 0, 8, 0, 2, 4},     // exactly 2: the boundary belongs to the upper choice
        {2, 0, 10, 0, 5, 5},    // exactly 5
        {10, 0, 1, 0, 0.1, 5},  // exactly a power of ten, despite log rounding
        {10, 0, 0.3, 0, 0.02, 4},
        {5, 0.55, 10.3, 1, 1, 5},
        {5, 0.9995, 6, 1, 1, 5},
        {5, 1.0005, 6.0005, 1, 1, 5},  // a tick a thousandth of a distance below low counts
        {4, -7.3, 12, -6, 2, 4},
        {5, -1, -11, -2, -2, 4},
        {3, 1e-9, 4e-9, 1e-9, 1e-9, 5},
        {7, 2e12, 3e12, 2e12, 1e11, 5},
        // Ticks are the doubles nearest to their decimal values.
        {8, -3e-5, 1e-5, -3e-5, 5e-6, 5},
        {6, -0.7, 0.3, -0.7, 0.1, 5},
        {3, 2e12, 3e12, 2e12, 2e11, 4},
        {3, 3, 3, 3, 0, 1},  // no extent
        {0, 0, 6, 0, 5, 5},  // fewer than one interval is taken as one
        {-4, 0, 6, 0, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.n << " intervals over " << c.low << ".." << c.high);
        const Ticks t = ticks(c.n, c.low, c.high);
        EXPECT_EQ(t.distance, c.distance);
        EXPECT_EQ(t.first, c.first);
        EXPECT_EQ(t.sub, c.sub);
        EXPECT_FALSE(std::signbit(t.first) && t.first == 0) << "negative zero";
    }
}

TEST(CalcScalePars, TerminatesWhenTheDistanceIsBelowTheResolutionOfLow) {
    // 0.2 is far below the spacing of doubles near 8.8E15; stepping towards
    // the first tick one distance at a time would never arrive.
    const double low = 8810190409766950, high = 8810190409766956;
    const Ticks t = ticks(16, low, high);
    EXPECT_EQ(t.distance, 0.2);
    EXPECT_EQ(t.sub, 4);
    EXPECT_LE(std::fabs(t.first - low), 1.0);

    const Ticks down = ticks(16, high, low);
    EXPECT_EQ(down.distance, -0.2);
    EXPECT_LE(std::fabs(down.first - high), 1.0);
}

TEST(CalcScalePars, StaysFiniteAtTheEndsOfTheDoubleRange) {
    const double big = 1.7e308, tiny = std::numeric_limits<double>::denorm_min();
    const Ticks all = ticks(1, -big, big);
    EXPECT_EQ(all.distance, 1e308);  // 2E308 does not fit a double
    EXPECT_EQ(all.first, -1e308);
    const Ticks denormal = ticks(2, tiny, 2 * tiny);
    EXPECT_EQ(denormal.distance, tiny);
    EXPECT_EQ(denormal.first, tiny);
    // Non-finite ends have no layout.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ticks(5, 0, inf).distance, 0);
    EXPECT_EQ(ticks(5, std::nan(""), 1).distance, 0);
}

TEST(CalcScalePars, LaysOutBetweenNAndTwoAndAHalfTimesNIntervals) {
    std::mt19937_64 rng(5);
    for (int i = 0; i < 20000; ++i) {
        const int n = 1 + static_cast<int>(rng() % 30);
        const double scale = std::pow(10.0, static_cast<int>(rng() % 40) - 20);
        const double low = std::uniform_real_distribution<double>(-100, 100)(rng) * scale;
        const double high = std::uniform_real_distribution<double>(-100, 100)(rng) * scale;
        SCOPED_TRACE(::testing::Message() << n << " " << low << " " << high);
        const Ticks t = ticks(n, low, high);
        const double d = std::fabs(t.distance);
        // distance = 1, 2 or 5 times a power of ten, with 5, 4, 5 sub-intervals
        const double m = d / std::pow(10.0, std::floor(std::log10(d) + 1e-9));
        const bool two = std::fabs(m - 2) < 1e-9;
        ASSERT_TRUE(std::fabs(m - 1) < 1e-9 || two || std::fabs(m - 5) < 1e-9) << m;
        ASSERT_EQ(t.sub, two ? 4 : 5);
        ASSERT_EQ(std::signbit(t.distance), high < low);
        const double perTick = std::fabs(high - low) / d;
        ASSERT_GE(perTick, n * (1 - 1e-9));
        ASSERT_LT(perTick, 2.5 * n);
        // The first tick: a multiple of the distance, not before low (less a
        // thousandth of a distance), and less than one distance beyond it.
        const double ahead = (t.first - low) / t.distance;
        ASSERT_GE(ahead, -0.001 - 1e-9);
        ASSERT_LT(ahead, 1 - 0.001 + 1e-9);
        const double k = t.first / t.distance;
        ASSERT_NEAR(k, std::round(k), 1e-6 * std::max(1.0, std::fabs(k)));
    }
}
