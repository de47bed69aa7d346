// Constants, elementary functions with their error messages, and the small
// numeric helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "kro/numerics/Math1.h"
#include "support/ThrowMsg.h"

namespace M = kro::Math1;
using kro::platform::EMathError;

namespace {

// Distance in units of the last place of an 80-bit extended value.
long double ulps(long double a, long double b) {
    int e = 0;
    std::frexp(b, &e);
    return std::fabs(a - b) / std::ldexp(1.0L, e - std::numeric_limits<long double>::digits);
}

}  // namespace

TEST(Constants, AreExtendedValuesOfTheirDefinitions) {
    static_assert(std::numeric_limits<long double>::digits == 64, "80-bit extended expected");
    const long double pi = std::acos(-1.0L);
    struct Case {
        const char* name;
        long double constant;
        long double computed;
    };
    const Case cases[] = {
        {"e", M::e, std::exp(1.0L)},
        {"etom1", M::etom1, std::exp(-1.0L)},
        {"lg2", M::lg2, std::log10(2.0L)},
        {"lg5", M::lg5, std::log10(5.0L)},
        {"lge", M::lge, 1.0L / std::log(10.0L)},
        {"lgPi", M::lgPi, std::log10(pi)},
        {"ln10", M::ln10, std::log(10.0L)},
        {"ln2", M::ln2, std::log(2.0L)},
        {"lnPi", M::lnPi, std::log(pi)},
        {"PiH", M::PiH, pi / 2},
        {"PiSqr", M::PiSqr, pi * pi},
        {"Pitom1", M::Pitom1, 1.0L / pi},
        {"sqrt2", M::sqrt2, std::sqrt(2.0L)},
        {"sqrt2pi", M::sqrt2pi, std::sqrt(2.0L * pi)},
        {"sqrt2pitom1", M::sqrt2pitom1, 1.0L / std::sqrt(2.0L * pi)},
        {"GoldenR", M::GoldenR, (1.0L + std::sqrt(5.0L)) / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Within one unit of the last extended place (the computations
        // themselves round once or twice), and far more precise than the
        // double the constant would otherwise be.
        EXPECT_LE(ulps(c.constant, c.computed), 1.0L);
        EXPECT_NE(c.constant, static_cast<long double>(static_cast<double>(c.constant)));
    }
    // Exact properties of correctly rounded values.
    EXPECT_EQ(M::sqrt2, std::sqrt(2.0L));
    EXPECT_EQ(M::PiH * 2, pi);
    EXPECT_EQ(M::MinExtended, std::numeric_limits<long double>::denorm_min());
    EXPECT_GT(M::MaxExtended, static_cast<long double>(std::numeric_limits<double>::max()));
    EXPECT_LT(M::MaxExtended, std::numeric_limits<long double>::max());
    EXPECT_EQ(static_cast<double>(M::MinDouble), std::numeric_limits<double>::denorm_min());
}

TEST(ElementaryFunctions, ComputeTheirValues) {
    EXPECT_DOUBLE_EQ(M::lg(1000), 3);
    EXPECT_DOUBLE_EQ(M::lg(2), 0.3010299956639812);
    EXPECT_DOUBLE_EQ(M::ld(1024), 10);
    EXPECT_DOUBLE_EQ(M::ld(0.125), -3);
    EXPECT_DOUBLE_EQ(M::sinh(1), (std::exp(1.0) - std::exp(-1.0)) / 2);
    EXPECT_DOUBLE_EQ(M::cosh(-1), (std::exp(1.0) + std::exp(-1.0)) / 2);
    EXPECT_DOUBLE_EQ(M::tgh(0.5), 1 - 2 / (std::exp(1.0) + 1));
    EXPECT_EQ(M::sinh(1e-300), 1e-300);  // no cancellation near 0
    EXPECT_EQ(M::tgh(1000), 1.0);
    EXPECT_EQ(M::tgh(-1000), -1.0);
    EXPECT_EQ(M::cosh(1000), std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(M::tg(0.25 * std::acos(-1.0)), 1);
    EXPECT_DOUBLE_EQ(M::cot(0.25 * std::acos(-1.0)), 1);
    // Near pi/2 the cosine of a double is small but never exactly 0.
    const double halfPi = static_cast<double>(M::PiH);
    EXPECT_GT(M::tg(halfPi), 1e15);
    EXPECT_LT(M::tg(std::nextafter(halfPi, 4.0)), -1e15);
}

TEST(ElementaryFunctions, RaiseMathErrorsWithTheirMessages) {
    for (double x : {0.0, -0.0, -1.0, -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(x);
        EXPECT_THROW_MSG(M::lg(x), EMathError, "logarithm: invalid argument");
        EXPECT_THROW_MSG(M::ld(x), EMathError, "logarithm: invalid argument");
    }
    EXPECT_THROW_MSG(M::cot(0.0), EMathError, "cotangens overflow");
    EXPECT_THROW_MSG(M::cot(-0.0), EMathError, "cotangens overflow");
    // EMathError is a kro::Exception, so one handler catches every kro error.
    EXPECT_THROW_MSG(M::lg(-5), kro::Exception, "logarithm: invalid argument");
}

TEST(SmallRoutines, CompareSignAndRound) {
    EXPECT_EQ(M::Min(1, 2), 1);
    EXPECT_EQ(M::Max(1, 2), 2);
    EXPECT_EQ(M::Min(-0.0, 0.0), 0.0);
    EXPECT_EQ(M::Sign(0), 1);
    EXPECT_EQ(M::Sign(-0.0), 1);
    EXPECT_EQ(M::Sign(2.5), 1);
    EXPECT_EQ(M::Sign(-1e-300), -1);

    EXPECT_TRUE(M::WithinBounds(1, 1, 2));
    EXPECT_TRUE(M::WithinBounds(2, 1, 2));
    EXPECT_TRUE(M::WithinBounds(1.5, 2, 1));  // bounds in either order
    EXPECT_FALSE(M::WithinBounds(2.0000001, 2, 1));
    EXPECT_FALSE(M::WithinBounds(std::nan(""), 0, 1));

    struct Case {
        double x;
        std::int32_t up;
        std::int32_t down;
    };
    const Case cases[] = {
        {2.0, 2, 2},
        {2.1, 3, 2},
        {2.5, 3, 2},
        {2.9, 3, 2},
        {-2.1, -2, -3},
        {-2.5, -2, -3},
        {-0.5, 0, -1},
        {0.0, 0, 0},
        // Beyond 32 bits the result saturates instead of being undefined.
        {1e10, INT32_MAX, INT32_MAX},
        {-1e10, INT32_MIN, INT32_MIN},
        {std::nan(""), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(M::IntPos(c.x), c.up);
        EXPECT_EQ(M::IntNeg(c.x), c.down);
    }
}
