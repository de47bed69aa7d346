// Reading integers and floating-point numbers out of texts at a 1-based
// position.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "kro/numerics/Math1.h"

namespace M = kro::Math1;

namespace {

using IntScanner = std::int32_t (*)(const std::string&, std::int32_t&);

struct IntCase {
    const char* name;
    IntScanner scan;
    std::string text;
    std::int32_t start;
    std::int32_t value;
    std::int32_t end;
};

}  // namespace

TEST(IntegerScanners, ReadDigitsOfTheirBase) {
    const IntCase cases[] = {
        {"dec", M::ScanDecimal, "  -42abc", 1, -42, 6},
        {"dec", M::ScanDecimal, "+12", 1, 12, 4},
        {"dec", M::ScanDecimal, "x12", 1, 0, 1},
        {"dec", M::ScanDecimal, "-", 1, 0, 2},
        {"dec", M::ScanDecimal, "-x", 1, 0, 2},
        {"dec", M::ScanDecimal, "a 12", 2, 12, 5},
        {"dec", M::ScanDecimal, "1 2", 1, 1, 2},
        {"dec", M::ScanDecimal, "- 5", 1, 0, 2},  // the sign comes after the blanks, not before
        {"dec", M::ScanDecimal, "2147483647", 1, INT32_MAX, 11},
        {"dec", M::ScanDecimal, "-2147483648", 1, INT32_MIN, 12},
        {"dec", M::ScanDecimal, "2147483648", 1, INT32_MIN, 11},  // wraps, no report
        {"dec", M::ScanDecimal, "4294967297", 1, 1, 11},
        // Blanks are skipped only before the last character.
        {"dec", M::ScanDecimal, " ", 1, 0, 1},
        {"dec", M::ScanDecimal, "   ", 1, 0, 3},
        {"hex", M::ScanHex, "ff", 1, 255, 3},
        {"hex", M::ScanHex, " aBcDeFg", 1, 0xABCDEF, 8},
        {"hex", M::ScanHex, "FFFFFFFF", 1, -1, 9},
        {"hex", M::ScanHex, "100000001", 1, 1, 10},
        {"hex", M::ScanHex, "-1", 1, 0, 1},  // only decimal takes a sign
        {"oct", M::ScanOctal, "778", 1, 63, 3},
        {"oct", M::ScanOctal, "17777777777", 1, INT32_MAX, 12},
        {"bin", M::ScanBin, "1012", 1, 5, 4},
        {"bin", M::ScanBin, "  11111111111111111111111111111111", 1, -1, 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " '" + c.text + "' from " + std::to_string(c.start));
        std::int32_t pos = c.start;
        EXPECT_EQ(c.scan(c.text, pos), c.value);
        EXPECT_EQ(pos, c.end);
    }
}

TEST(Scanners, PositionsOutsideTheTextReadNothing) {
    const IntScanner scanners[] = {M::ScanBin, M::ScanOctal, M::ScanHex, M::ScanDecimal};
    const std::string texts[] = {"", "1", "101"};
    for (const auto& text : texts) {
        const auto len = static_cast<std::int32_t>(text.size());
        for (std::int32_t start : {INT32_MIN, -1, 0, len + 1, len + 2, INT32_MAX}) {
            SCOPED_TRACE("'" + text + "' from " + std::to_string(start));
            for (auto scan : scanners) {
                std::int32_t pos = start;
                EXPECT_EQ(scan(text, pos), 0);
                EXPECT_EQ(pos, start);
            }
            std::int32_t pos = start;
            EXPECT_EQ(M::ScanFPNum(text, true, 3, pos), 0.0L);
            EXPECT_EQ(pos, start);
        }
    }
    // A view into a larger buffer: the scanner must stop at the string's end
    // even when the bytes behind it look like digits.
    const std::string buffer = "12345";
    const std::string text = buffer.substr(0, 2);
    std::int32_t pos = 1;
    EXPECT_EQ(M::ScanFPNum(text, true, 1, pos), 12.0L);
    EXPECT_EQ(pos, 3);
}

TEST(ScanFPNum, FollowsTheNumberGrammar) {
    struct Case {
        std::string text;
        bool expAllowed;
        std::int32_t sep;
        std::int32_t start;
        long double value;
        std::int32_t end;
    };
    const Case cases[] = {
        {"12.", false, 1, 1, 12.0L, 4},
        {"1E", true, 1, 1, 0.0L, 3},  // the error arises at the end of the text
        {"  -3,5e2x", true, 3, 1, -350.0L, 9},
        {"1.5", true, 2, 1, 1.0L, 2},
        {"1,5", true, 1, 1, 1.0L, 2},
        {"1.5", true, 0, 1, 1.0L, 2},    // no separator admitted
        {"1.5,5", true, 3, 1, 0.0L, 4},  // a second separator breaks the number
        {"1e5", false, 1, 1, 1.0L, 2},
        {"2.5E-3;", true, 1, 1, 0.0025L, 7},
        {"+.5", true, 1, 1, 0.5L, 4},
        {"-.", true, 1, 1, 0.0L, 3},
        {"5.e1", true, 1, 1, 50.0L, 5},
        {"+-1", true, 1, 1, 0.0L, 2},
        {"- 1", true, 1, 1, 0.0L, 2},
        {"1 2", true, 1, 1, 1.0L, 2},
        {"1E+", true, 1, 1, 0.0L, 4},
        {"1E5.", true, 1, 1, 1e5L, 4},
        {"1E5E", true, 1, 1, 1e5L, 4},
        {"1e 5", true, 1, 1, 0.0L, 3},
        {"abc", true, 1, 1, 0.0L, 1},
        {"", true, 1, 1, 0.0L, 1},
        {"   ", true, 1, 1, 0.0L, 4},
        {"x 42 ", true, 1, 2, 42.0L, 5},
        // The remaining transitions: "E" breaks a number that has not begun,
        // a sign ends one in progress, and an exponent needs its digits.
        {"E5", true, 1, 1, 0.0L, 1},
        {"-E5", true, 1, 1, 0.0L, 2},
        {"-x", true, 1, 1, 0.0L, 2},
        {"12-3", true, 1, 1, 12.0L, 3},
        {"1..", true, 1, 1, 0.0L, 3},
        {"1.-", true, 1, 1, 1.0L, 3},
        {"1.5-", true, 1, 1, 1.5L, 4},
        {"1E.5", true, 1, 1, 0.0L, 3},
        {"1EE5", true, 1, 1, 0.0L, 3},
        {"1E+-5", true, 1, 1, 0.0L, 4},
        {"1E5-", true, 1, 1, 1e5L, 4},
        {"0.1", true, 1, 1, 0.1L, 4},  // correctly rounded in extended, not the double 0.1
        {"9e0000000000000000000001", true, 1, 1, 90.0L, 25},
        {"1e-4000", true, 1, 1, 1e-4000L, 8},  // extended range below the double range is kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "' sep " + std::to_string(c.sep) +
                     (c.expAllowed ? " exp" : " noexp"));
        std::int32_t pos = c.start;
        EXPECT_EQ(M::ScanFPNum(c.text, c.expAllowed, c.sep, pos), c.value);
        EXPECT_EQ(pos, c.end);
    }
}

TEST(ScanFPNum, MantissaWithoutDigitsBeforeAnExponentIsAScanError) {
    // ".E5" passes the grammar but is no number: 0 with the position on the
    // "E", never an exception.
    for (const std::string text : {".E5", "-.e+5x", " ,E12"}) {
        SCOPED_TRACE(text);
        std::int32_t pos = 1;
        long double v = -1;
        EXPECT_NO_THROW(v = M::ScanFPNum(text, true, 3, pos));
        EXPECT_EQ(v, 0.0L);
        EXPECT_EQ(text[static_cast<std::size_t>(pos - 1)],
                  text.find('E') != std::string::npos ? 'E' : 'e');
    }
}

TEST(ScanFPNum, ClampsToTheDoubleRangeAndCapsTheExponentText) {
    struct Case {
        std::string text;
        long double value;
    };
    const Case cases[] = {
        // Exponent digits stop counting once the exponent text passes 4200:
        // 1E5000 is read as 1E500, which the clamp brings to 1.7E308.
        {"1E5000", M::MaxDouble}, {"-1E5000", -M::MaxDouble}, {"1E4201", M::MaxDouble},
        {"2E308", M::MaxDouble},  {"1.7E308", 1.7E308L},      {"1E-5000", 1E-500L},
        {"1E-99999", 1E-999L},    {"1E-4999", 1E-499L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::int32_t pos = 1;
        const long double v = M::ScanFPNum(c.text, true, 1, pos);
        EXPECT_EQ(pos, static_cast<std::int32_t>(c.text.size()) + 1);
        EXPECT_EQ(v, c.value);
    }
}

TEST(ScanFPNum, RoundsCorrectlyToExtended) {
    // Every accepted number equals the C library's correctly rounded reading
    // of the same digits, on short and long mantissas and small and large
    // exponents alike (the scanner has a fast path for the former).
    std::mt19937 rng(7);
    for (int n = 0; n < 60000; ++n) {
        std::string digits;
        // Mostly up to 19 significant digits (what a 64-bit mantissa holds),
        // sometimes more.
        const int count = 1 + static_cast<int>(rng() % (n % 5 == 0 ? 40 : 19));
        for (int i = 0; i < count; ++i) digits.push_back(static_cast<char>('0' + rng() % 10));
        const int point = static_cast<int>(rng() % (count + 1));
        std::string text = (rng() % 2 ? "-" : "") + digits.substr(0, point) + "." +
                           digits.substr(static_cast<std::size_t>(point));
        // Exponent texts beyond 4200 are cut short by the scanner, so larger
        // and smaller values come from the digits: leading zeros reach the
        // denormal extended range, a long integer part the overflow.
        const int range = (n % 3 == 0) ? 40 : (n % 3 == 1) ? 400 : 4200;
        int exponent = static_cast<int>(rng() % (2 * range + 1)) - range;
        if (n % 7 == 0) {
            text.insert(text.find('.') + 1, std::string(700 + rng() % 100, '0'));
            exponent = -4200 + static_cast<int>(rng() % 100);
        } else if (n % 11 == 0) {
            text.insert(text.find('.'), std::string(700 + rng() % 100, '7'));
            exponent = 4100 + static_cast<int>(rng() % 100);
        }
        text += "e" + std::to_string(exponent);
        SCOPED_TRACE(text);
        std::int32_t pos = 1;
        const long double v = M::ScanFPNum(text, true, 1, pos);
        ASSERT_EQ(pos, static_cast<std::int32_t>(text.size()) + 1);
        long double expected = std::strtold(text.c_str(), nullptr);
        if (expected > M::MaxDouble) expected = M::MaxDouble;
        if (expected < -M::MaxDouble) expected = -M::MaxDouble;
        ASSERT_EQ(v, expected);
    }
}
