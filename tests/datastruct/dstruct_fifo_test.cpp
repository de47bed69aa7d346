/*
 * Tests TFifo, a ring buffer of bytes built with size n that holds at most n-1 bytes. PutByte adds
 * at the back and GetByte takes from the front. LoadBack puts a byte back at the front, and
 * SenseByte peeks at the k-th byte from the front. ForceByte stores even when the queue is full,
 * dropping the oldest byte, and returns true only when it dropped one.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "kro/datastruct/DStruct.h"
#include "support/ThrowMsg.h"

using namespace kro::DStruct;

TEST(Fifo, RefusesSizesBelowTwo) {
    for (int n : {1, 0, -4}) {
        SCOPED_TRACE(n);
        EXPECT_THROW_MSG(TFifo{n}, EKRODStructError, "DSTRUCT: FIFO size is negative or too small");
    }
}

TEST(Fifo, CapacityIsSizeMinusOne) {
    TFifo f(4);
    EXPECT_TRUE(f.PutByte(1));
    EXPECT_TRUE(f.PutByte(2));
    EXPECT_TRUE(f.PutByte(3));
    // The queue is full, so PutByte and LoadBack both refuse.
    EXPECT_FALSE(f.PutByte(4));
    EXPECT_FALSE(f.LoadBack(9));
    EXPECT_EQ(f.CountBytes(), 3);

    EXPECT_TRUE(f.ForceByte(4));  // drops the 1
    std::uint8_t b = 0;
    for (int want : {2, 3, 4}) {
        ASSERT_TRUE(f.GetByte(b));
        EXPECT_EQ(b, want);
    }
    EXPECT_FALSE(f.GetByte(b));
    // The queue is empty, so 5 is stored, and false only means that no byte was dropped.
    EXPECT_FALSE(f.ForceByte(5));  // room: nothing dropped
    EXPECT_EQ(f.CountBytes(), 1);
}

TEST(Fifo, WrapsAroundKeepingOrder) {
    TFifo f(5);
    std::uint8_t next = 0, expect = 0, b = 0;
    // Interleave puts and gets so that both positions wrap several times
    // with the queue at different fill levels.
    for (int round = 0; round < 40; ++round) {
        const int puts = round % 5;
        for (int i = 0; i < puts; ++i)
            if (f.PutByte(next)) ++next;
        const int gets = (round * 3) % 4;
        for (int i = 0; i < gets && f.GetByte(b); ++i) EXPECT_EQ(b, expect++);
        // next and expect are bytes that wrap at 256, so their difference is taken as a byte too.
        const int held = static_cast<int>(static_cast<std::uint8_t>(next - expect));
        EXPECT_EQ(f.CountBytes(), held);
        for (int k = 0; k < held; ++k) {
            ASSERT_TRUE(f.SenseByte(k, b));
            EXPECT_EQ(b, static_cast<std::uint8_t>(expect + k));
        }
        EXPECT_FALSE(f.SenseByte(held, b));
    }
    // More than 30 bytes passed through a 4-byte queue, so both positions wrapped.
    EXPECT_GT(next, 30);
}

TEST(Fifo, LoadBackAndSenseByte) {
    TFifo f(3);
    std::uint8_t b = 0;
    EXPECT_FALSE(f.SenseByte(0, b));
    EXPECT_FALSE(f.SenseByte(-1, b));
    EXPECT_TRUE(f.LoadBack(7));  // wraps the read position backwards
    EXPECT_TRUE(f.PutByte(8));
    // Size 3 holds two bytes: 7 (at the front) and 8.
    EXPECT_FALSE(f.LoadBack(6));
    ASSERT_TRUE(f.SenseByte(0, b));
    EXPECT_EQ(b, 7);
    ASSERT_TRUE(f.SenseByte(1, b));
    EXPECT_EQ(b, 8);
    EXPECT_FALSE(f.SenseByte(-1, b));
    EXPECT_FALSE(f.SenseByte(2, b));
    ASSERT_TRUE(f.GetByte(b));
    EXPECT_EQ(b, 7);
    f.Clear();
    EXPECT_EQ(f.CountBytes(), 0);
    EXPECT_FALSE(f.GetByte(b));
}

// A moved-from queue would keep its size with no store behind it.
static_assert(!std::is_move_constructible_v<kro::DStruct::TFifo> &&
              !std::is_move_assignable_v<kro::DStruct::TFifo>);
