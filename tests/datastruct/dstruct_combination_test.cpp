/*
 * Tests NextCombination, which steps a k-of-n combination forward in place. Index 0 of the byte
 * array holds k, and indexes 1..k hold ascending values from 1 to n. The function returns false
 * once the last combination is reached or when its input cannot be stepped.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "kro/datastruct/DStruct.h"

using namespace kro::DStruct;

TEST(NextCombination, TwoOutOfFourInLexicographicOrder) {
    // k = 2 with the first combination {1, 2}. The caller records that start itself, because each
    // call yields only the next combination.
    std::array<std::uint8_t, 3> c{2, 1, 2};
    std::vector<std::array<int, 2>> seen{{1, 2}};
    while (NextCombination(c.data(), 4)) seen.push_back({c[1], c[2]});
    const std::vector<std::array<int, 2>> want{{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(c[1], 3);  // the last combination stays
    EXPECT_EQ(c[2], 4);
}

TEST(NextCombination, CountsBinomials) {
    const struct {
        int k, n, count;
    } cases[] = {{1, 1, 1}, {1, 6, 6}, {3, 6, 20}, {6, 6, 1}, {4, 10, 210}, {2, 255, 32385}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.k << " of " << c.n);
        std::vector<std::uint8_t> comb(static_cast<std::size_t>(c.k) + 1);
        comb[0] = static_cast<std::uint8_t>(c.k);
        for (int i = 1; i <= c.k; ++i) comb[i] = static_cast<std::uint8_t>(i);
        int count = 1;
        while (NextCombination(std::span(comb), c.n)) ++count;
        EXPECT_EQ(count, c.count);
    }
}

TEST(NextCombination, RefusesWhatCannotEnd) {
    std::array<std::uint8_t, 3> c{0, 1, 2};
    // Every refused call below must leave the array untouched, as the check after n = 0 shows.
    EXPECT_FALSE(NextCombination(c.data(), 5));  // k = 0
    c = {2, 1, 2};
    EXPECT_FALSE(NextCombination(c.data(), 256));  // values are bytes
    EXPECT_FALSE(NextCombination(c.data(), 0));
    EXPECT_EQ(c, (std::array<std::uint8_t, 3>{2, 1, 2}));
    std::array<std::uint8_t, 2> shortArray{2, 1};
    // The span holds k = 2 but only one value slot, so it is too short for k values.
    EXPECT_FALSE(NextCombination(std::span(shortArray), 5));
    EXPECT_FALSE(NextCombination(std::span<std::uint8_t>(), 5));
    EXPECT_FALSE(NextCombination(static_cast<std::uint8_t*>(nullptr), 5));
}
