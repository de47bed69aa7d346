/*
 * Tests substring search, replacement and character counting in StringL, which use 1-based
 * positions and return 0 when nothing is found.
 */
#include <gtest/gtest.h>

#include "kro/datastruct/StringL.h"

using namespace kro::StringL;

TEST(StringLSearch, NumberedPos) {
    // A start below 1 counts as 1, and the start position itself is searched. Matches do not
    // overlap, so the second aa in aaaa is at 3 but aaa has none. Empty patterns and n below 1
    // give 0.
    const struct {
        const char *sub, *s;
        int start, n, pos;
    } cases[] = {
        {"bc", "abcabc", 1, 2, 5}, {"bc", "abcabc", 1, 3, 0},  {"bc", "abcabc", 3, 1, 5},
        {"bc", "abcabc", 0, 1, 2}, {"bc", "abcabc", -7, 2, 5}, {"bc", "abcabc", 100, 1, 0},
        {"bc", "abcabc", 1, 0, 0}, {"bc", "abcabc", 1, -1, 0}, {"aa", "aaaa", 1, 2, 3},
        {"aa", "aaa", 1, 2, 0},    {"", "abc", 1, 1, 0},       {"", "", 1, 1, 0},
        {"c", "abc", 3, 1, 3},     {"abc", "ab", 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.sub << " in " << c.s << " from " << c.start << " #" << c.n);
        EXPECT_EQ(NumberedPos(c.sub, c.s, c.start, c.n), c.pos);
    }
}

TEST(StringLSearch, Replace) {
    // Scanning resumes after each inserted replacement, so banana with a turned into aa does not
    // loop. Deleted text is not rescanned: aabbab loses two ab and keeps the ab their removal
    // joins.
    const struct {
        const char *s, *find, *repl, *result;
    } cases[] = {
        {"banana", "a", "aa", "baanaanaa"},  // the replacement holds the pattern
        {"banana", "", "x", "banana"},
        {"aabbab", "ab", "", "ab"},  // no rescan of what the deletion joins
        {"abc", "abc", "", ""},
        {"abc", "abcd", "x", "abc"},
        {"", "a", "b", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s << " " << c.find << " -> " << c.repl);
        EXPECT_EQ(ReplaceStringInString(c.s, c.find, c.repl), c.result);
    }
    EXPECT_EQ(ReplaceCharInString("a.b.c", '.', ','), "a,b,c");
}

TEST(StringLSearch, CountAndTestAll) {
    EXPECT_EQ(CountCharInString('a', "AbaA", false), 3);
    EXPECT_EQ(CountCharInString('A', "AbaA", false), 3);
    EXPECT_EQ(CountCharInString('a', "AbaA", true), 1);
    EXPECT_EQ(CountCharInString('\xE4', "\xC4\xE4", false), 1);  // only a..z fold
    EXPECT_EQ(CountCharInString('x', "", false), 0);
    EXPECT_FALSE(TestAllChar("", 'x'));
    EXPECT_TRUE(TestAllChar("xxx", 'x'));
    EXPECT_FALSE(TestAllChar("xxy", 'x'));
}
