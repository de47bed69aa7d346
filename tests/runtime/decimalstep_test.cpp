// The 1-2-5 series of tick distances that the numeric tick routine and the
// chart's scales share: which step a raw distance takes, where the slack
// moves a choice up, the neighbours in the series, and values rounded once.
#include <gtest/gtest.h>

#include "runtime/DecimalStep.h"

namespace kro::platform::detail {
namespace {

TEST(DecimalStep, TakesTheLargestStepNotAboveTheRawDistance) {
    constexpr long double slack = 1e-9L;
    struct Case {
        long double raw;
        TDecimalStep step;
    } cases[] = {
        {1, {1, 0}},
        {1.99L, {1, 0}},
        {2, {2, 0}},
        {4.99L, {2, 0}},
        {5, {5, 0}},
        {9.99L, {5, 0}},
        {10, {1, 1}},
        {0.3L, {2, -1}},
        {0.05L, {5, -2}},
        {7e-300L, {5, -300}},
        {3e300L, {2, 300}},
        {2 * (1 - 0.5e-9L), {2, 0}},  // short of 2 by less than the slack
        {2 * (1 - 2e-9L), {1, 0}},    // by more
        {10 * (1 - 0.5e-9L), {1, 1}},
        {0.1L * (1 - 0.5e-9L), {1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.raw));
        const TDecimalStep s = DecimalStepAtMost(c.raw, slack);
        EXPECT_EQ(s.Units, c.step.Units);
        EXPECT_EQ(s.Exponent, c.step.Exponent);
    }
    // The slack is the caller's: without it, rounding noise keeps the step below.
    EXPECT_EQ(DecimalStepAtMost(2 * (1 - 0.5e-9L), 0), (TDecimalStep{1, 0}));
}

TEST(DecimalStep, NeighboursWalkTheSeriesBothWays) {
    TDecimalStep s{5, -4};
    const TDecimalStep up[] = {{1, -3}, {2, -3}, {5, -3}, {1, -2}};
    for (const TDecimalStep& next : up) {
        EXPECT_EQ(s.Larger(), next);
        EXPECT_EQ(s.Larger().Smaller(), s);
        s = s.Larger();
    }
    EXPECT_EQ((TDecimalStep{1, 0}).Subdivisions(), 5);
    EXPECT_EQ((TDecimalStep{2, 0}).Subdivisions(), 4);
    EXPECT_EQ((TDecimalStep{5, 0}).Subdivisions(), 5);
}

// Each value is the long double nearest to its decimal: 10^-2 from a power
// function, times 5, would miss 0.05 by an ulp.
TEST(DecimalStep, ValuesAreTheNearestToTheirDecimals) {
    struct Case {
        TDecimalStep step;
        long double value;
    } cases[] = {{{1, -2}, 0.01L},   {{2, -2}, 0.02L},   {{5, -2}, 0.05L}, {{5, -6}, 5e-6L},
                 {{1, -20}, 1e-20L}, {{5, -27}, 5e-27L}, {{2, 12}, 2e12L}, {{5, 0}, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step.Units << "e" << c.step.Exponent);
        EXPECT_EQ(c.step.Value(), c.value);
    }
    EXPECT_EQ(DecimalValue(-6 * 5, -6), -3e-5L);
}

}  // namespace
}  // namespace kro::platform::detail
