#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "kro/datastruct/StringL.h"
#include "kro/runtime/Random.h"

using namespace kro::StringL;

TEST(StringLScramble, SeededPermutation) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);

    InitScramble(4711);
    const std::string scrambled = Scramble(all);
    EXPECT_EQ(scrambled[0], '\0');  // 0 stays 0
    EXPECT_EQ(std::set<char>(scrambled.begin(), scrambled.end()).size(), 256u);
    EXPECT_NE(scrambled, all);
    EXPECT_EQ(DeScramble(scrambled), all);

    // The same seed gives the same permutation, another seed another one.
    InitScramble(4711);
    EXPECT_EQ(Scramble(all), scrambled);
    InitScramble(4712);
    EXPECT_NE(Scramble(all), scrambled);
    EXPECT_EQ(DeScramble(Scramble("Geheim!")), "Geheim!");
}

// Pinned output: files scrambled with a seed must stay readable, so the
// table built from a seed may never change.
TEST(StringLScramble, SeedGivesKnownBytes) {
    InitScramble(4711);
    const std::string s = Scramble("\x01\x02\x03\xFF");
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(static_cast<unsigned char>(s[0]), 212);
    EXPECT_EQ(static_cast<unsigned char>(s[1]), 153);
    EXPECT_EQ(static_cast<unsigned char>(s[2]), 210);
    EXPECT_EQ(static_cast<unsigned char>(s[3]), 60);
    EXPECT_EQ(DeScramble(s), "\x01\x02\x03\xFF");
}

// The tables are process-wide, so the state before any InitScramble is
// checked in a freshly started copy of the test program.
TEST(StringLScrambleDeathTest, EveryByteMapsToZeroBeforeTheFirstInit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string all;
            for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
            const std::string zeros(256, '\0');
            std::_Exit(Scramble(all) == zeros && DeScramble(all) == zeros ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
