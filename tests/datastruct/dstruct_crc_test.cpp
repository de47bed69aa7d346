/*
 * Tests CRC-16 (two start values) and CRC-32 over buffers and byte by byte. The results are
 * checked against fixed check values and against slow bit-by-bit references. CalcNextCRC32 carries
 * the register between calls without the final complement, so callers start at 0xFFFFFFFF and
 * complement at the end. The CRC-16 step functions take the start value and apply no final step.
 * The CRC-32 tests also run once with the carry-less routine allowed and once with the table
 * routine only.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "../../src/datastruct/DStruct_crc32.h"
#include "kro/datastruct/DStruct.h"

using namespace kro::DStruct;

namespace {

// The nine ASCII digits, the usual input for CRC check values.
const char kDigits[] = "123456789";

// Bit-by-bit references, independent of the tables.
std::uint32_t crc32Reference(const std::uint8_t* p, std::size_t n) {
    // The register starts at all ones and shifts right, least significant bit first; the result is
    // complemented.
    std::uint32_t c = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320 : c >> 1;
    }
    return ~c;
}

std::uint16_t crc16Reference(const std::uint8_t* p, std::size_t n, std::uint16_t c) {
    for (std::size_t i = 0; i < n; ++i) {
        // Works most significant bit first. The caller gives the start value: 0 for crcZModem,
        // 0xFFFF for crcCCITT.
        c ^= static_cast<std::uint16_t>(p[i] << 8);
        for (int k = 0; k < 8; ++k)
            c = static_cast<std::uint16_t>((c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1);
    }
    return c;
}

}  // namespace

TEST(Crc, CheckValues) {
    EXPECT_EQ(CRC16ofBuffer(kDigits, 9, crcZModem), 0x31C3);
    EXPECT_EQ(CRC16ofBuffer(kDigits, 9, crcCCITT), 0x29B1);
    EXPECT_EQ(CRC32ofBuffer(kDigits, 9), 0xCBF43926u);
}

TEST(Crc, EmptyBuffersGiveTheStartValues) {
    // A zero or negative length returns the start value unchanged. For CRC-32 that is ~0xFFFFFFFF
    // = 0.
    for (int n : {0, -1}) {
        EXPECT_EQ(CRC16ofBuffer(kDigits, n, crcZModem), 0x0000);
        EXPECT_EQ(CRC16ofBuffer(kDigits, n, crcCCITT), 0xFFFF);
        EXPECT_EQ(CRC32ofBuffer(kDigits, n), 0u);
    }
}

TEST(Crc, ChainedStepsMatchTheBuffer) {
    std::uint32_t c32 = 0xFFFFFFFF;
    std::uint16_t c16 = 0xFFFF;
    for (int i = 0; i < 9; ++i) {
        c32 = CalcNextCRC32(static_cast<std::uint8_t>(kDigits[i]), c32);
        c16 = CalcNextCRC16(static_cast<std::uint8_t>(kDigits[i]), c16);
    }
    // The step functions leave the complement to the caller. The CRC-16 register started at
    // 0xFFFF, so it matches crcCCITT.
    EXPECT_EQ(~c32, 0xCBF43926u);
    EXPECT_EQ(c16, 0x29B1);
}

TEST(Crc, SlicedPathsAgreeWithBitwiseReference) {
    // Lengths around the 8- and 16-byte strides, misaligned starts, and
    // pieces chained through the buffer forms of the step functions.
    std::mt19937 rng(7);
    std::vector<std::uint8_t> data(4096 + 64);
    for (auto& b : data) b = static_cast<std::uint8_t>(rng());
    for (std::size_t offset : {0u, 1u, 3u, 7u}) {
        for (std::size_t n : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 33u, 255u, 4096u}) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << " length " << n);
            const std::uint8_t* p = data.data() + offset;
            EXPECT_EQ(CRC32ofBuffer(p, static_cast<std::int32_t>(n)), crc32Reference(p, n));
            EXPECT_EQ(CRC16ofBuffer(p, static_cast<std::int32_t>(n), crcZModem),
                      crc16Reference(p, n, 0));
            EXPECT_EQ(CRC16ofBuffer(p, static_cast<std::int32_t>(n), crcCCITT),
                      crc16Reference(p, n, 0xFFFF));
            // For n = 1 the first piece is empty, so an empty call must pass the register through.
            const std::size_t half = n / 3;
            const std::uint32_t chained =
                ~CalcNextCRC32(p + half, n - half, CalcNextCRC32(p, half, 0xFFFFFFFF));
            EXPECT_EQ(chained, crc32Reference(p, n));
            EXPECT_EQ(CalcNextCRC16(p + half, n - half, CalcNextCRC16(p, half, 0)),
                      crc16Reference(p, n, 0));
        }
    }
}

namespace {

// Runs a test body once through each CRC-32 routine this machine can take:
// the default (carry-less folding where the CPU has it) and the table
// routine alone.
class Crc32Routine : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { kro::DStruct::detail::SetCrc32CarrylessEnabled(GetParam()); }
    // Turning the carry-less routine back on keeps a TableOnly run from leaking into later tests.
    void TearDown() override { kro::DStruct::detail::SetCrc32CarrylessEnabled(true); }
};

std::vector<std::uint8_t> randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> d(n);
    for (auto& b : d) b = static_cast<std::uint8_t>(rng());
    return d;
}

}  // namespace

TEST(Crc, CarrylessRoutineIsTakenWhereTheCpuHasIt) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // The expected answer is taken from the compiler's CPU query. It is false on any other
    // compiler or architecture.
    const bool cpu = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
#else
    const bool cpu = false;
#endif
    EXPECT_EQ(kro::DStruct::detail::Crc32CarrylessSupported(), cpu);
    // The routine is in use by default wherever the CPU supports it.
    EXPECT_EQ(kro::DStruct::detail::Crc32CarrylessInUse(), cpu);
    kro::DStruct::detail::SetCrc32CarrylessEnabled(false);
    EXPECT_FALSE(kro::DStruct::detail::Crc32CarrylessInUse());
    kro::DStruct::detail::SetCrc32CarrylessEnabled(true);
}

TEST_P(Crc32Routine, EveryShortLengthAndOffsetMatchesTheReference) {
    // Every length up to 300 covers no block, one block, several blocks and
    // each tail length; the offsets move the start off the 16-byte boundary.
    const auto data = randomBytes(300 + 64, 11);
    for (std::size_t offset : {0u, 1u, 4u, 9u, 15u, 16u, 33u}) {
        const std::uint8_t* p = data.data() + offset;
        for (std::size_t n = 0; n <= 300; ++n) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << " length " << n);
            const std::uint32_t expected = crc32Reference(p, n);
            ASSERT_EQ(CRC32ofBuffer(p, static_cast<std::int32_t>(n)), n == 0 ? 0u : expected);
            ASSERT_EQ(~CalcNextCRC32(p, n, 0xFFFFFFFF), expected);
            // Three pieces whose joins fall anywhere relative to the blocks.
            const std::size_t a = n / 3, b = n - n / 5;
            std::uint32_t c = CalcNextCRC32(p, a, 0xFFFFFFFF);
            c = CalcNextCRC32(p + a, b - a, c);
            c = CalcNextCRC32(p + b, n - b, c);
            ASSERT_EQ(~c, expected);
        }
    }
}

TEST_P(Crc32Routine, LargeBufferWholeAndInPiecesMatchesTheReference) {
    // 3 MiB plus 77 bytes, so the length is not a multiple of any block size.
    const auto data = randomBytes((3u << 20) + 77, 12);
    const std::uint32_t expected = crc32Reference(data.data(), data.size());
    EXPECT_EQ(CRC32ofBuffer(data.data(), static_cast<std::int32_t>(data.size())), expected);
    // Uneven pieces, so most of them start off the 16-byte boundary.
    std::uint32_t c = 0xFFFFFFFF;
    std::mt19937 rng(13);
    for (std::size_t i = 0; i < data.size();) {
        // Each piece is 1 to 100000 bytes, and the last one is cut to what is left.
        const std::size_t n = std::min<std::size_t>(1 + rng() % 100000, data.size() - i);
        c = CalcNextCRC32(data.data() + i, n, c);
        i += n;
    }
    EXPECT_EQ(~c, expected);
    // Long runs of zero and one bits, which a wrong constant can hide in.
    for (std::uint8_t fill : {0x00, 0xFF}) {
        const std::vector<std::uint8_t> flat(1 << 16, fill);
        EXPECT_EQ(CRC32ofBuffer(flat.data(), static_cast<std::int32_t>(flat.size())),
                  crc32Reference(flat.data(), flat.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Routines, Crc32Routine, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Parameter true runs as "Default" and false as "TableOnly".
                             return info.param ? "Default" : "TableOnly";
                         });
