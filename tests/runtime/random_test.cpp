/*
 * Checks the global generator: its sequence from known seeds, that RandSeed wraps as an unsigned
 * 32-bit value, and the range and degenerate bounds of Random(n) and Random(). RandSeed is shared
 * state, so each test sets it before drawing.
 */
#include "kro/runtime/Random.h"

#include <gtest/gtest.h>

#include <array>

using namespace kro::platform;

// Each draw sets the seed to seed * 134775813 + 1, and Random(100) fits seed * 100 / 2^32:
// 134775814 * 100 / 2^32 is about 3.14, giving 3.
TEST(Random, SequenceFollowsTheDocumentedRecurrence) {
    RandSeed = 0;
    EXPECT_EQ(Random(100), 0);  // seed 1
    EXPECT_EQ(Random(100), 3);  // seed 134775814
    EXPECT_EQ(Random(100), 86);
    EXPECT_EQ(Random(100), 20);
    EXPECT_EQ(RandSeed, 870078620);

    RandSeed = 12345;
    // Random() is the new seed divided by 2^32, so it lies in [0, 1).
    EXPECT_DOUBLE_EQ(Random(), 1655067934.0 / 4294967296.0);

    // The seed wraps as an unsigned 32-bit value and may read negative.
    RandSeed = -1;
    Random();
    EXPECT_EQ(static_cast<std::uint32_t>(RandSeed), 4294967295u * 134775813u + 1u);
}

TEST(Random, RangesAndDegenerateArguments) {
    RandSeed = 42;
    std::array<int, 7> seen{};
    for (int i = 0; i < 2000; ++i) {
        std::int32_t r = Random(7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
        ++seen[static_cast<std::size_t>(r)];
        double x = Random();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
    }
    for (int n : seen) EXPECT_GT(n, 200);  // every value drawn, roughly evenly

    std::int32_t seed = RandSeed;
    // A range of zero or less returns 0 without advancing the seed.
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-5), 0);
    EXPECT_EQ(RandSeed, seed);  // no draw consumed
    EXPECT_EQ(Random(1), 0);
    RandSeed = 7;
    std::int32_t big = Random(2147483647);
    EXPECT_GE(big, 0);
}
