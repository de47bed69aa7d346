// Bit routines.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>

#include "kro/numerics/Math1.h"

namespace M = kro::Math1;

TEST(BitRoutines, SingleBitsAndMasks) {
    EXPECT_EQ(M::BitReversal(0x01), 0x80);
    EXPECT_EQ(M::BitReversal(0xF0), 0x0F);
    EXPECT_EQ(M::BitReversal(0xA6), 0x65);  // 1010 0110 -> 0110 0101
    // All 256 byte values are checked. Reversal must undo itself and keep the number of set bits,
    // so a lost or misplaced bit in any position fails here.
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const auto v = static_cast<std::uint8_t>(b);
        ASSERT_EQ(M::BitReversal(M::BitReversal(v)), v);
        ASSERT_EQ(M::CountBits(M::BitReversal(v)), M::CountBits(v));
    }
    EXPECT_EQ(M::CountBits(0), 0);
    EXPECT_EQ(M::CountBits(0xFF), 8);
    EXPECT_EQ(M::CountBits(0x51), 3);

    // DecodeBit turns a bit index 0..7 into its one-bit byte mask. Indexes outside that range give
    // 0.
    EXPECT_EQ(M::DecodeBit(0), 1);
    EXPECT_EQ(M::DecodeBit(7), 0x80);
    EXPECT_EQ(M::DecodeBit(8), 0);
    EXPECT_EQ(M::DecodeBit(-1), 0);
    // Bit 31 is the sign bit, so its 32-bit mask equals INT32_MIN.
    EXPECT_EQ(M::DecodeLong(31), INT32_MIN);
    EXPECT_EQ(M::DecodeLong(4), 16);
    EXPECT_EQ(M::DecodeLong(32), 0);
    EXPECT_EQ(M::DecodeLong(-1), 0);

    // EncodeLong gives the index of the lowest set bit: 0x50 is 0101 0000, so 4. With no bit set
    // it gives 31.
    EXPECT_EQ(M::EncodeLong(0), 31);
    EXPECT_EQ(M::EncodeLong(1), 0);
    EXPECT_EQ(M::EncodeLong(0x50), 4);  // the lowest set bit
    EXPECT_EQ(M::EncodeLong(INT32_MIN), 31);
    for (int n = 0; n < 32; ++n) EXPECT_EQ(M::EncodeLong(M::DecodeLong(n)), n);
}

TEST(BitRoutines, GrayCodeChangesOneBitPerStep) {
    EXPECT_EQ(M::GrayCode(0), 0);
    EXPECT_EQ(M::GrayCode(2), 3);
    EXPECT_EQ(M::GrayCode(0xFFFF), 0x8000);
    // diff & (diff - 1) clears the lowest set bit of the XOR, so zero means at most one bit
    // changed. The next assert rules out no change.
    for (unsigned v = 0; v < 0xFFFF; ++v) {
        const unsigned diff = M::GrayCode(static_cast<std::uint16_t>(v)) ^
                              M::GrayCode(static_cast<std::uint16_t>(v + 1));
        ASSERT_EQ(diff & (diff - 1), 0u) << v;  // exactly one bit differs
        ASSERT_NE(diff, 0u) << v;
    }
}

TEST(BitRoutines, ExChangeSwapsTheGivenNumberOfBytes) {
    std::array<std::uint8_t, 5> a{1, 2, 3, 4, 5};
    std::array<std::uint8_t, 5> b{9, 8, 7, 6, 5};
    M::ExChange(a.data(), b.data(), 3);
    EXPECT_EQ(a, (std::array<std::uint8_t, 5>{9, 8, 7, 4, 5}));
    EXPECT_EQ(b, (std::array<std::uint8_t, 5>{1, 2, 3, 6, 5}));
    M::ExChange(a.data(), a.data(), 5);  // with itself: unchanged
    // A byte count of 0 swaps nothing.
    M::ExChange(a.data(), b.data(), 0);
    EXPECT_EQ(a, (std::array<std::uint8_t, 5>{9, 8, 7, 4, 5}));

    // The swap is bytewise, so sizeof(double) bytes exchange whole doubles.
    double x = 1.5, y = -2.25;
    M::ExChange(&x, &y, sizeof(double));
    EXPECT_EQ(x, -2.25);
    EXPECT_EQ(y, 1.5);
}
