/*
 * Tests the padding, trimming and character-removal helpers of StringL, especially how lengths at
 * or below zero and above 255 are clamped.
 */
#include <gtest/gtest.h>

#include "kro/datastruct/StringL.h"

using namespace kro::StringL;

TEST(StringLPadding, StripAndRemove) {
    EXPECT_EQ(StripLTBlanks("   "), "");
    EXPECT_EQ(StripLTBlanks(" "), "");
    EXPECT_EQ(StripLTBlanks(""), "");
    EXPECT_EQ(StripLTBlanks("  a b  "), "a b");
    EXPECT_EQ(StripLTBlanks("\ta \t"), "\ta \t");  // blanks only
    // Only bytes below 32 are removed, including the NUL that the explicit length keeps in the
    // string; byte 127 stays.
    EXPECT_EQ(RemoveControlChars(std::string("a\tb\r\n\x7F\0c", 8)),
              "ab\x7F"
              "c");
    EXPECT_EQ(RemoveCharInString("a-b--c", '-'), "abc");
    // An empty path gets no separator, here and with EnsureTrailingChar.
    EXPECT_EQ(EnsureTrailingBkSlash(""), "");
    EXPECT_EQ(EnsureTrailingBkSlash("C:"), "C:\\");
    EXPECT_EQ(EnsureTrailingBkSlash("C:\\"), "C:\\");
    EXPECT_EQ(EnsureTrailingChar('/', "a"), "a/");
    EXPECT_EQ(EnsureTrailingChar('/', ""), "");
}

TEST(StringLPadding, LengthsAreClamped) {
    // MultiChar repeats the character at least once and at most 255 times.
    EXPECT_EQ(MultiChar('x', 0), "x");
    EXPECT_EQ(MultiChar('x', -3), "x");
    EXPECT_EQ(MultiChar('x', 5), "xxxxx");
    EXPECT_EQ(MultiChar('x', 300), std::string(255, 'x'));
    // Left pads on the right and Right on the left, and Center puts the odd extra blank on the
    // right. In all three, too long input is cut to its first n characters, and n of zero or less
    // gives empty text.
    const struct {
        const char* s;
        int n;
        const char *left, *right, *center;
    } cases[] = {
        {"ab", 4, "ab  ", "  ab", " ab "},
        {"ab", 5, "ab   ", "   ab", " ab  "},
        {"abcdef", 4, "abcd", "abcd", "abcd"},
        {"ab", 2, "ab", "ab", "ab"},
        {"ab", 0, "", "", ""},
        {"ab", -1, "", "", ""},
        {"", 3, "   ", "   ", "   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s << " " << c.n);
        EXPECT_EQ(LeftString(c.s, c.n), c.left);
        EXPECT_EQ(RightString(c.s, c.n), c.right);
        EXPECT_EQ(CenterString(c.s, c.n), c.center);
    }
    EXPECT_EQ(LeftString("a", 1000).size(), 255u);
    EXPECT_EQ(CenterString("a", 1000).size(), 255u);
}

TEST(StringLPadding, AbbrevStringNeverExceedsN) {
    const struct {
        const char* s;
        int n;
        const char* result;
    } cases[] = {
        {"abcdef", 4, "ab.."}, {"abcd", 4, "abcd"}, {"abcdef", 2, ".."}, {"abcdef", 1, "."},
        {"abcdef", 0, ""},     {"abcdef", -3, ""},  {"", 0, ""},         {"", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s << " " << c.n);
        EXPECT_EQ(AbbrevString(c.s, c.n), c.result);
    }
}
