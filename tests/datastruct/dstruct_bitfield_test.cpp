/*
 * Tests TBitFld, a fixed-size array of bits stored in bytes, with one spare bit slot just past its
 * size. The spare slot can be read and written, but CountTrueBits, Invert and Clear work only on
 * bits 0..size-1. Out-of-range indexes are ignored without error. Resizing, combining two fields
 * and filling at random are checked, and each must keep the bits past the size out of the count.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "kro/datastruct/DStruct.h"
#include "support/ThrowMsg.h"

using namespace kro::DStruct;

TEST(BitFld, RefusesSizesBelowOne) {
    for (int n : {0, -1}) {
        SCOPED_TRACE(n);
        // Both zero and negative sizes are rejected at construction with the same message.
        EXPECT_THROW_MSG(TBitFld{n}, EKRODStructError,
                         "DSTRUCT: bit field size is negative or zero");
    }
}

TEST(BitFld, AccessorsAtTheEdges) {
    TBitFld f(10);
    // 10 bits round up to two bytes, and bit 10 (the spare slot) also fits in the second byte.
    EXPECT_EQ(f.Bytes().size(), 2u);
    f.SetBit(0, true);
    f.SetBit(9, true);
    f.SetBit(10, true);  // the spare slot is accepted ...
    f.SetBit(11, true);  // ... one further is not
    f.SetBit(-1, true);
    EXPECT_TRUE(f.GetBit(0));
    EXPECT_TRUE(f.GetBit(9));
    EXPECT_TRUE(f.GetBit(10));
    EXPECT_FALSE(f.GetBit(11));
    EXPECT_FALSE(f.GetBit(-1));
    EXPECT_EQ(f.Bytes()[0], 0x01);
    // Bits 9 and 10 sit at bit positions 1 and 2 of the second byte, so 0x02 | 0x04 gives 0x06.
    EXPECT_EQ(f.Bytes()[1], 0x06);
    EXPECT_EQ(f.CountTrueBits(), 2);  // bits 0..9 only

    // Toggling follows the same index rules as SetBit: bit 11 and bit -5 are ignored.
    f.ToggleBit(9);
    f.ToggleBit(11);
    f.ToggleBit(-5);
    EXPECT_FALSE(f.GetBit(9));
    EXPECT_EQ(f.CountTrueBits(), 1);
    f.SetBit(0, false);
    EXPECT_EQ(f.CountTrueBits(), 0);
}

TEST(BitFld, InvertAndClearCountOnlyFieldBits) {
    // Sizes 7, 8 and 9 put the last field bit just before, at, and just past a byte boundary. At
    // these sizes Invert fills the whole last byte, so the count shows whether the unused high
    // bits are masked off.
    for (int n : {1, 7, 8, 9, 16, 100}) {
        SCOPED_TRACE(n);
        TBitFld f(n);
        f.Invert();
        EXPECT_EQ(f.CountTrueBits(), n);
        f.Clear();
        EXPECT_EQ(f.CountTrueBits(), 0);
    }
}

TEST(BitFld, GrowingClearsTheNewBits) {
    TBitFld f(10);
    f.Invert();  // also sets the bits above 9 in the last byte
    f.SetSize(30);
    EXPECT_EQ(f.GetSize(), 30);
    EXPECT_EQ(f.CountTrueBits(), 10);
    // The loop runs up to 30, which includes the new spare slot, so it too must come out cleared.
    for (int i = 0; i <= 30; ++i) EXPECT_EQ(f.GetBit(i), i < 10) << i;

    // Shrinking keeps the bits below the new size.
    f.SetSize(5);
    EXPECT_EQ(f.CountTrueBits(), 5);
    f.SetSize(0);
    f.SetSize(-3);
    // Sizes of zero or below are ignored, so the size stays 5.
    EXPECT_EQ(f.GetSize(), 5);
    f.SetSize(16);
    EXPECT_EQ(f.CountTrueBits(), 5);
    // Bit 5 was set before the shrink to 5, so a false here shows that growing again clears it.
    EXPECT_FALSE(f.GetBit(5));
}

TEST(BitFld, CombineWith) {
    // this = 1100, other = 1010 (bits 0..3)
    const struct {
        TLogicOp op;
        unsigned low4;
    } cases[] = {
        {loAND, 0b1000},    {loOR, 0b1110},    {loXOR, 0b0110},
        {loANDNot, 0b0100}, {loORNot, 0b1101}, {loXORNot, 0b1001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        TBitFld a(4), b(4);
        // a holds bits 3 and 2 (1100) and b holds bits 3 and 1 (1010). ANDNot gives 1100 & 0101 =
        // 0100.
        a.SetBit(3, true), a.SetBit(2, true);
        b.SetBit(3, true), b.SetBit(1, true);
        a.CombineWith(b, c.op);
        EXPECT_EQ(a.Bytes()[0] & 0x0F, c.low4);
    }
    TBitFld a(10), b(11);
    a.SetBit(1, true);
    b.Invert();
    a.CombineWith(b, loXOR);
    // The sizes differ (10 and 11), so a is left alone: an XOR with the inverted b would have set
    // nine bits.
    EXPECT_EQ(a.CountTrueBits(), 1);
    // An unknown operation value leaves the field unchanged, even when it is combined with itself.
    a.CombineWith(a, static_cast<TLogicOp>(17));
    EXPECT_EQ(a.CountTrueBits(), 1);
}

TEST(BitFld, RandomFillSetsExactlyTheAskedShare) {
    const struct {
        int size;
        double percent;
        int bits;
    } cases[] = {
        {100, 50, 50}, {100, 150, 100}, {100, -5, 0}, {100, 0, 0},     {100, 80, 80},
        {1, 100, 1},   {1, 49, 0},      {7, 60, 4},   {1000, 33, 330},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bits, " << c.percent << "%");
        // The fill is random, so each case is repeated 20 times.
        for (int round = 0; round < 20; ++round) {
            TBitFld f(c.size);
            f.SetBit(c.size, true);  // the spare slot must not be counted as set
            f.RandomFill(c.percent);
            EXPECT_EQ(f.CountTrueBits(), c.bits);
            EXPECT_FALSE(f.GetBit(c.size));
        }
    }
}

TEST(BitFld, RandomFillSpreadsOverTheWholeField) {
    TBitFld seen(64);
    // About 6 bits are set per round, and the OR of 200 rounds must reach every one of the 64
    // bits. A fill that favoured part of the field would leave bits unseen.
    for (int round = 0; round < 200; ++round) {
        TBitFld f(64);
        f.RandomFill(10);
        seen.CombineWith(f, loOR);
    }
    EXPECT_EQ(seen.CountTrueBits(), 64);
}

// A moved-from field would keep its size with no store behind it.
static_assert(!std::is_move_constructible_v<kro::DStruct::TBitFld> &&
              !std::is_move_assignable_v<kro::DStruct::TBitFld>);
