/*
 * Tests the CAS registry helpers on integers whose last decimal digit is the check digit.
 * CheckCASNr validates that digit, FormatCASNr renders the hyphenated text, and ConvertStrToCASNr
 * parses it back, with validity as its result and the number through its out parameter.
 */
#include <gtest/gtest.h>

#include "kro/chemistry/CData.h"

using namespace kro::CData;

namespace {

TEST(CDataCas, CheckDigit) {
    // The cases follow the registry rule: each digit left of the check digit is weighted by its
    // place counted from the right, so 7732-18-5 gives 8*1+1*2+2*3+3*4+7*5+7*6 = 105, whose last
    // digit 5 matches.
    const std::pair<std::int32_t, bool> cases[] = {{50000, true},     // 50-00-0 formaldehyde
                                                   {7732185, true},   // 7732-18-5 water
                                                   {7732186, false},  // wrong check digit
                                                   {64175, true},     // 64-17-5 ethanol
                                                   {71432, true},     // 71-43-2 benzene
                                                   {0, true},  // rest 0 adds nothing, check digit 0
                                                   {5, false},       // 0-00-5
                                                   {-50000, false},  // not a registry number
                                                   {2147483647, false}};
    for (const auto& [n, valid] : cases) EXPECT_EQ(CheckCASNr(n), valid) << n;
}

TEST(CDataCas, Formatting) {
    // The last digit and the two before it always get groups of their own, zero padded, so 123
    // becomes 0-12-3; a negative number gives an empty string.
    const std::pair<std::int32_t, const char*> cases[] = {
        {50000, "50-00-0"}, {7732185, "7732-18-5"}, {5, "0-00-5"}, {123, "0-12-3"},
        {1234, "1-23-4"},   {0, "0-00-0"},          {-5, ""},      {2147483647, "2147483-64-7"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(FormatCASNr(n), text) << n;
}

TEST(CDataCas, ParsingValidAndInvalidNumbers) {
    struct Case {
        const char* text;
        bool result;
        std::int32_t number;  // expected output; -1 means left unchanged
    };
    const Case cases[] = {
        {"7732-18-5", true, 7732185},
        {"  7732-18-5  ", true, 7732185},
        {"50-00-0", true, 50000},
        {"-00-0", true, 0},              // the first group may be empty
        {"7732-18-6", false, 7732186},   // in form, but the check digit fails
        {"77x2-18-5", false, 0},         // in form, but no number
        {"99999999999-18-5", false, 0},  // does not fit 32 bits
        {"7732-185", false, -1},
        {"7732-18-55", false, -1},
        {"7732-1-85", false, -1},
        {"7732185", false, -1},
        {"7-7-32-18-5", false, -1},
        {"", false, -1},
        {" ", false, -1},
        {"7732 -18-5", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting at -1 shows which inputs write the out parameter: those with the right hyphen
        // layout, even when the check fails, with 0 when the digits do not convert.
        std::int32_t n = -1;
        EXPECT_EQ(ConvertStrToCASNr(c.text, n), c.result);
        EXPECT_EQ(n, c.number);
    }
}

TEST(CDataCas, FormattedValidNumbersParseBack) {
    for (std::int32_t n : {50000, 7732185, 64175, 71432, 0, 2147483640}) {
        SCOPED_TRACE(n);
        std::int32_t back = -1;
        EXPECT_EQ(ConvertStrToCASNr(FormatCASNr(n), back), CheckCASNr(n));
        EXPECT_EQ(back, n);
    }
}

}  // namespace
