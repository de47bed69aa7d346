/*
 * Checks the fixed and scientific number formatting of strff and FormatData against exact expected
 * texts, covering midpoint rounding, non-finite values, exponents that do not fit and clamped
 * lengths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kro/datastruct/StringL.h"

using namespace kro::StringL;

TEST(StringLNumber, Strff) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Decimals of 0 or more give fixed notation right-aligned in width. With -1 the output is
    // scientific with a four-digit exponent and width-9 mantissa decimals, at least one (width 12
    // gives 1.235E+0004 after a blank). With -2 the exponent has two digits, there are width-7
    // decimals, and the result is ten stars when the exponent needs three digits.
    const struct {
        double x;
        int width, decimals;
        const char* text;
    } cases[] = {
        {3.14159, 8, 2, "    3.14"},
        {-2.5, 3, 1, "-2.5"},     // a longer text is not cut
        {0.125, 6, 2, "  0.13"},  // exact midpoints round away from zero
        {2.5, 1, 0, "3"},
        {-2.5, 1, 0, "-3"},
        {-0.0, 5, 1, "  0.0"},
        {12345.678, 12, -1, " 1.235E+0004"},
        {5, 15, -1, " 5.000000E+0000"},
        {5, 4, -1, " 5.0E+0000"},  // at least one decimal
        {1.25, 10, -1, " 1.3E+0000"},
        {-1e-300, 12, -1, "-1.000E-0300"},
        {12345.678, 10, -2, " 1.235E+04"},
        {-0.000123, 10, -2, "-1.230E-04"},
        {0, 10, -2, " 0.000E+00"},
        {1e100, 10, -2, "**********"},
        {1e-100, 10, -2, "**********"},
        {nan, 6, 2, "   NaN"},
        {-HUGE_VAL, 5, -1, " -Inf"},
        {HUGE_VAL, 5, 1, "  Inf"},
        // Exact midpoints where one binary step is wider than the last kept
        // decimal place: the tie must still go away from zero.
        {650687208634727.75, 9, 1, "650687208634727.8"},
        {9731603442770.86328125, 10, 7, "9731603442770.8632813"},
        {127196980840910.1875, 26, -1, " 1.27196980840910188E+0014"},
        {1.0, 30, -1, " 1.000000000000000000000E+0000"},  // more decimals than a double holds
    };
    for (const auto& c : cases) {
        // The trace labels a failure with its row's value, width and decimals, since every row
        // shares one source line.
        SCOPED_TRACE(testing::Message() << c.x << " " << c.width << " " << c.decimals);
        EXPECT_EQ(strff(c.x, c.width, c.decimals), c.text);
    }
}

// For decimals 0 to 8 the rows put the switch to scientific between 0.05 and 0.005 and between
// 999999.99 and 1e6 for two decimals, and between 123456789 and 1e9 for none. Scientific output
// then has width-1 mantissa decimals and is not cut to width.
TEST(StringLNumber, FormatDataSwitchesAtTheDecimalsBounds) {
    const struct {
        double x;
        int width, decimals;
        const char* text;
    } cases[] = {
        {0.05, 10, 2, "      0.05"},
        {0.005, 10, 2, " 5.000000000E-03"},
        {0, 6, 3, " 0.000"},
        {-0.5, 8, 1, "    -0.5"},
        {999999.99, 10, 2, " 999999.99"},
        {1000000.0, 10, 2, " 1.000000000E+06"},
        {123456789, 12, 0, "   123456789"},
        {1e9, 12, 0, " 1.00000000000E+09"},
        {0.99999999, 10, 8, "0.99999999"},
        {1e-8, 10, 8, "0.00000001"},
        {5, 10, 9, " 5.000000000E+00"},  // decimals outside 0..8
        {5, 10, -1, " 5.000000000E+00"},
        {1e200, 4, 2, "**********"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.width << " " << c.decimals);
        EXPECT_EQ(FormatData(c.x, c.width, c.decimals), c.text);
    }
}

// Huge widths clamp the text to 255 characters, and a huge decimal count still gives a short text.
TEST(StringLNumber, HugeArgumentsStayShort) {
    EXPECT_EQ(strff(1, 1000000000, 2).size(), 255u);
    EXPECT_LE(strff(1, 5, 1000000000).size(), 300u);
    EXPECT_EQ(FormatData(1, 2147483647, 2).size(), 255u);
    EXPECT_EQ(FormatData(1e9, 2147483647, 2).size(), 255u);
}
