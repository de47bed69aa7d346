/*
 * Tests single-line uuencoding in StringL. The length character is 32 plus the byte count and each
 * following character carries six bits; decoding trusts the length only as far as data remains.
 */
#include <gtest/gtest.h>

#include <random>

#include "kro/datastruct/StringL.h"

using namespace kro::StringL;

TEST(StringLUU, EncodedLines) {
    const struct {
        // A zero six-bit group is written as a backquote rather than a blank, and 96 bytes are
        // more than one line holds, so that result is empty.
        std::string in, out;
    } cases[] = {
        {"", " "},
        {"Cat", "#0V%T"},
        {"A", "!00"},  // leftover bits are left-aligned, no padding
        {std::string(3, '\0'), "#````"},
        {std::string(96, 'x'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(UUEncodeStr(c.in), c.out);
    }
    // 95 bytes are 760 bits, which take 127 characters after the length character.
    EXPECT_EQ(UUEncodeStr(std::string(95, 'x')).size(), 1u + (95 * 8 + 5) / 6);
}

TEST(StringLUU, DecodingStopsAtTheAnnouncedLengthOrTheEnd) {
    EXPECT_EQ(UUDecodeStr("#0V%T"), "Cat");
    EXPECT_EQ(UUDecodeStr("!0V%T"), "C");
    EXPECT_EQ(UUDecodeStr("%0V%T"), "Cat");
    EXPECT_EQ(UUDecodeStr(" "), "");
    EXPECT_EQ(UUDecodeStr(""), "");
    EXPECT_EQ(UUDecodeStr(std::string("\x05xyz", 4)), "");                  // negative length
    EXPECT_EQ(UUDecodeStr(std::string("\x7F\x01\xFF\x80", 4)).size(), 2u);  // 18 bits
}

TEST(StringLUU, RoundTrip) {
    std::mt19937 rng(3);
    for (int len = 0; len <= 95; ++len) {
        std::string s(static_cast<std::size_t>(len), '\0');
        for (auto& c : s) c = static_cast<char>(rng());
        SCOPED_TRACE(len);
        EXPECT_EQ(UUDecodeStr(UUEncodeStr(s)), s);
    }
}
