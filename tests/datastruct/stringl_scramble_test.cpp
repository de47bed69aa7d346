#include <gtest/gtest.h>

#include <set>

#include "kro/datastruct/StringL.h"
#include "kro/platform/Random.h"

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
