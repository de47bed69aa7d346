// Number-to-text layouts: integer digits in a base, fixed point, exponent
// notation with four-digit exponents, the asterisk overflow of the two-digit
// field, and the normalised exponent form.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "kro/numerics/Math1.h"

namespace M = kro::Math1;

TEST(IntegerFormatting, ShowsTheLowDigitsWithLeadingZeros) {
    struct Case {
        std::string got;
        std::string expected;
    };
    const Case cases[] = {
        {M::Hex(255, 0), "F"},  // a digit count of 0 is taken as 1
        {M::Hex(255, 4), "00FF"},
        {M::Hex(-1, 12), "FFFFFFFF"},  // at most 8 digits
        {M::Hex(0x1234ABCD, 8), "1234ABCD"},
        {M::Hex(0x1234ABCD, 3), "BCD"},
        {M::Octal(8, 3), "010"},
        {M::Octal(-1, 20), "77777777"},  // only the low 24 bits
        {M::Octal(INT32_MIN, 8), "00000000"},
        {M::Bin(5, 0), "1"},
        {M::Bin(5, 4), "0101"},
        {M::Bin(INT32_MIN, 32), "1" + std::string(31, '0')},
        {M::Bin(-1, 40), std::string(32, '1')},
        {M::Decimal(-7, 3), "-007"},
        {M::Decimal(12345, 3), "345"},
        {M::Decimal(0, 0), "0"},
        {M::Decimal(9, 0), "9"},
        {M::Decimal(INT32_MAX, 10), "2147483647"},
        // The most negative value has no positive counterpart in 32 bits.
        {M::Decimal(INT32_MIN, 10), "-2147483648"},
        {M::Decimal(INT32_MIN, 12), "-002147483648"},
        {M::Decimal(INT32_MIN, 2), "-48"},
        {M::Decimal(5, 255), std::string(254, '0') + "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(strf, LaysOutFixedAndExponentFields) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        std::int32_t width;
        std::int32_t decimals;
        std::string expected;
    };
    const Case cases[] = {
        // Fixed point, right-justified, never cut.
        {3.14159, 8, 2, "    3.14"},
        {-3.14159, 0, 3, "-3.142"},
        {123.456, 2, 1, "123.5"},
        {9.96, 0, 1, "10.0"},
        {0.0, 5, 0, "    0"},
        {-0.0, 0, 1, "0.0"},
        {-0.001, 6, 2, " -0.00"},
        {1e-7, 0, 10, "0.0000001000"},
        {1e20, 0, 1, "100000000000000000000.0"},
        // Exact binary halves round away from zero.
        {2.5, 0, 0, "3"},
        {-2.5, 0, 0, "-3"},
        {0.125, 0, 2, "0.13"},
        {0.5, 0, 0, "1"},
        // Digits beyond the 17th are those of the stored binary value.
        {0.1, 0, 20, "0.10000000000000000555"},
        // Exponent notation: blank or "-", digit, point, width-9 decimals,
        // four exponent digits.
        {1234.5, 12, -1, " 1.235E+0003"},
        {-0.000123, 10, -1, "-1.2E-0004"},
        {0.0, 12, -1, " 0.000E+0000"},
        {9.99, 10, -1, " 1.0E+0001"},
        {1e-300, 10, -5, " 1.0E-0300"},
        {1.0, 5, -1, " 1.0E+0000"},  // at least one decimal
        {5e-324, 14, -1, " 4.94066E-0324"},
        // Two-digit exponent in exactly the given width ...
        {1234.5, 10, -2, " 1.235E+03"},
        {-1.5e-99, 10, -2, "-1.500E-99"},
        {5.0, 6, -2, " 5.0E+00"},
        // ... or asterisks when the exponent needs three digits.
        {1e100, 10, -2, "**********"},
        {1e-100, 10, -2, "**********"},
        {9.9999e99, 10, -2, "**********"},  // rounding carries into E+100
        {-1e200, 12, -2, "************"},
        // Non-finite values, right-justified.
        {inf, 6, 2, "   Inf"},
        {-inf, 0, -2, "-Inf"},
        {std::nan(""), 4, -1, " NaN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.x << " width " << c.width << " decimals " << c.decimals);
        EXPECT_EQ(M::strf(c.x, c.width, c.decimals), c.expected);
    }
}

TEST(strf, FixedPointMatchesCorrectRoundingOfTheBinaryValue) {
    // Away from exact halves the digits are those of any correct formatter.
    std::mt19937_64 rng(3);
    for (int n = 0; n < 5000; ++n) {
        const double mantissa = std::uniform_real_distribution<double>(-10, 10)(rng);
        const double x = std::ldexp(mantissa, static_cast<int>(rng() % 120) - 60);
        const int decimals = static_cast<int>(rng() % 25);
        // An exact half has exactly decimals + 1 fraction digits; printf
        // rounds those to even, kro away from zero.
        char exact[1200];
        std::snprintf(exact, sizeof exact, "%.1100f", x);
        std::string fraction = std::strchr(exact, '.') + 1;
        fraction.erase(fraction.find_last_not_of('0') + 1);
        if (fraction.size() == static_cast<std::size_t>(decimals) + 1) continue;
        char buf[128];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
        SCOPED_TRACE(buf);
        ASSERT_EQ(M::strf(x, 0, decimals), buf);
    }
}

TEST(strf, ExponentFieldReadsBackToTheSameDouble) {
    // Width 26 gives 17 decimals, enough for every double to survive a trip
    // through the text and the scanner.
    std::mt19937_64 rng(11);
    for (int n = 0; n < 5000; ++n) {
        std::uint64_t bits = rng();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x)) continue;
        const std::string text = M::strf(x, 26, -1);
        SCOPED_TRACE(text);
        ASSERT_EQ(text.size(), 26u);
        std::int32_t pos = 1;
        const double back = static_cast<double>(M::ScanFPNum(text, true, 1, pos));
        ASSERT_EQ(pos, 27);
        ASSERT_EQ(back, x);
    }
}

TEST(MakeEFormat, NormalisesTheMantissaBelowOne) {
    struct Case {
        double x;
        std::int32_t width;
        std::int32_t digits;
        std::string expected;
    };
    const Case cases[] = {
        {1234, 12, 4, "  0.1234E+04"},
        {-1234, 12, 4, " -0.1234E+04"},
        {0.000123456, 0, 3, " 0.123E-03"},  // width below 8 is taken as 8
        {0.0, 10, 4, " 0.0000E+00"},
        {1.0, 1, 1, " 0.10E+01"},                           // at least two digits
        {99999, 12, 2, "    0.10E+06"},                     // rounding carries into the exponent
        {1.0 / 3, 12, 20, " 0.333333333333333E+00"},        // at most 15 digits
        {1.0, 100, 2, std::string(31, ' ') + " 0.10E+01"},  // width at most 40
        {0.5, 10, 2, "  0.50E+00"},
        // Exponents beyond two digits are shown in full rather than cut.
        {1e150, 12, 3, "  0.100E+151"},
        {1e-150, 12, 3, "  0.100E-149"},
        {std::numeric_limits<double>::infinity(), 8, 3, "     Inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " width " << c.width << " digits " << c.digits);
        EXPECT_EQ(M::MakeEFormat(c.x, c.width, c.digits), c.expected);
    }
}
