/*
 * Tests TRLEncoder, a run-length coder that marks runs with the lead-in byte 0xA5 followed by a
 * count and the value, and that hands out its output in blocks of BufLeng bytes. encodeAll and
 * decodeAll drive the block protocol as a caller would: Encode or Decode report when blocks are
 * ready, GetResult takes each full block, and Finish (when encoding) or Flush drains the short
 * remainder. The tests check exact byte sequences and round trips over fixed and random inputs.
 * They also check that the code does not depend on piece or block size, the readiness rules,
 * decoder states after a truncated input, and that the span overloads agree with the byte-wise
 * ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <vector>

#include "kro/datastruct/DStruct.h"
#include "support/ThrowMsg.h"

using namespace kro::DStruct;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Runs a whole stream through an encoder the way a caller does: feed in
// pieces of `piece` bytes, take full blocks whenever they are ready, then
// Finish and Flush the rest.
Bytes encodeAll(const Bytes& in, int bufLeng = 256, std::size_t piece = 1000) {
    TRLEncoder rle;
    rle.SetBufLeng(bufLeng);
    Bytes out, block(static_cast<std::size_t>(bufLeng));
    for (std::size_t i = 0; i < in.size(); i += piece) {
        const auto n = std::min(piece, in.size() - i);
        // When Encode reports readiness, the loop takes every full block, since GetResult only
        // yields complete blocks of bufLeng bytes; the short tail stays held between pieces.
        if (rle.Encode(in.data() + i, static_cast<std::int32_t>(n)))
            while (rle.GetResult(block.data())) out.insert(out.end(), block.begin(), block.end());
    }
    // Finish writes out what is pending as a closing lead-in triple and returns how many bytes it
    // put into the first remaining block. Each Flush then returns the next count, and 0 ends the
    // loop. With {1, 2, 3} and BufLeng 4 the counts are 4, then 1, then 0.
    std::int32_t got = rle.Finish(block.data());
    while (got > 0) {
        out.insert(out.end(), block.begin(), block.begin() + got);
        got = rle.Flush(block.data());
    }
    return out;
}

// Feeds the code one byte at a time, takes full blocks as Decode reports them, then Flushes the
// rest without adding anything. endState, if given, receives the decoder state after the last
// byte, which shows whether the input stopped inside a triple.
Bytes decodeAll(const Bytes& in, int bufLeng = 256, TDecodeSt* endState = nullptr) {
    TRLEncoder rle;
    rle.SetBufLeng(bufLeng);
    Bytes out, block(static_cast<std::size_t>(bufLeng));
    for (const std::uint8_t b : in)
        if (rle.Decode(b))
            while (rle.GetResult(block.data())) out.insert(out.end(), block.begin(), block.end());
    for (std::int32_t got; (got = rle.Flush(block.data())) > 0;)
        out.insert(out.end(), block.begin(), block.begin() + got);
    if (endState) *endState = rle.DecoderState();
    return out;
}

Bytes run(std::size_t n, std::uint8_t v) {
    return Bytes(n, v);
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace

// Each case is checked both ways: the exact code from encodeAll and the decode of that code.
// Counts stop at 255, so 300 nines split into 255 + 45. Every code here ends in a lead-in triple:
// the last byte or run, the zero-count A5 0 9 after exactly 255 nines, or A5 0 0 for no input.
TEST(RLEncoder, EncodedByteSequences) {
    const struct {
        const char* what;
        Bytes in, coded;
    } cases[] = {
        {"run of four", {1, 1, 1, 1}, {0xA5, 4, 1}},
        {"pairs are copied", {7, 8, 8, 9}, {7, 8, 8, 0xA5, 1, 9}},
        {"single lead-in", {0xA5}, {0xA5, 1, 0xA5}},
        {"lead-in inside", {0xA5, 3}, {0xA5, 1, 0xA5, 0xA5, 1, 3}},
        {"lead-in pair", {0xA5, 0xA5, 3}, {0xA5, 2, 0xA5, 0xA5, 1, 3}},
        {"300 equal", run(300, 9), {0xA5, 255, 9, 0xA5, 45, 9}},
        {"255 equal", run(255, 9), {0xA5, 255, 9, 0xA5, 0, 9}},
        {"254 equal", run(254, 9), {0xA5, 254, 9}},
        {"nothing", {}, {0xA5, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(encodeAll(c.in), c.coded);
        EXPECT_EQ(decodeAll(c.coded), c.in);
    }
}

TEST(RLEncoder, RunsAcrossEncodeCallsCodeAsOne) {
    // Piece boundaries must not split runs: feeding byte by byte gives the
    // same code as feeding everything at once.
    const Bytes in = cat({run(100, 4), run(300, 0xA5), {1, 2, 2}, run(520, 2), {0xA5}});
    // Byte-by-byte feeding (pieces of 1) against a single call over the whole input.
    EXPECT_EQ(encodeAll(in, 256, 1), encodeAll(in, 256, in.size()));
    // Block size 7 with pieces of 3 must give the same bytes as well, because BufLeng only decides
    // how the code is cut into blocks.
    EXPECT_EQ(encodeAll(in, 7, 3), encodeAll(in, 256, in.size()));
}

// Round trips each input at block sizes 1, 3, 256 and 4096 with a random piece size. The fixed
// inputs sit on the 254/255/256 count boundary, both for A5 and for ordinary bytes.
TEST(RLEncoder, DecodingRestoresEveryInput) {
    std::mt19937 rng(2024);
    std::vector<Bytes> inputs = {
        {},
        {0xA5},
        run(3, 0xA5),
        run(254, 0xA5),
        run(255, 0xA5),
        run(256, 0xA5),
        run(254, 0),
        run(255, 0),
        run(256, 0),
        run(100000, 0x33),
        cat({run(255, 1), run(255, 2), run(1, 1), run(2, 0xA5), run(511, 3)}),
    };
    for (int i = 0; i < 60; ++i) {
        // Random data with long runs and a lot of lead-in bytes.
        Bytes b;
        const std::size_t len = rng() % 3000;
        while (b.size() < len) {
            const std::uint8_t v = (rng() % 3 == 0) ? 0xA5 : static_cast<std::uint8_t>(rng() % 4);
            const std::size_t r = (rng() % 4 == 0) ? rng() % 600 : 1 + rng() % 3;
            b.insert(b.end(), r, v);
        }
        inputs.push_back(std::move(b));
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const Bytes& in = inputs[i];
        for (int bufLeng : {1, 3, 256, 4096}) {
            SCOPED_TRACE(testing::Message() << "input " << i << ", BufLeng " << bufLeng);
            // Starts at rlCnt so that the rlData check below proves decodeAll stored the end
            // state; a complete code leaves the decoder expecting plain data.
            TDecodeSt st = rlCnt;
            const Bytes coded = encodeAll(in, bufLeng, 1 + rng() % 700);
            ASSERT_EQ(decodeAll(coded, bufLeng, &st), in);
            EXPECT_EQ(st, rlData);
        }
    }
}

TEST(RLEncoder, OneLargeEncodeCallDoesNotOverflowTheStore) {
    // 100 000 lead-in bytes alternating with another byte triple in size;
    // everything is fed before a single block is taken.
    Bytes in;
    // Even positions hold 1 and odd positions hold A5. Each 1 stays one byte and each A5 becomes a
    // three-byte triple, so about 200,000 coded bytes are held at once with BufLeng 16.
    for (int i = 0; i < 100000; ++i) in.push_back(i % 2 ? 0xA5 : 1);
    TRLEncoder rle;
    rle.SetBufLeng(16);
    EXPECT_TRUE(rle.Encode(in.data(), static_cast<std::int32_t>(in.size())));
    // 50,000 ones at one byte each, plus 49,999 written A5 triples at three bytes each.
    EXPECT_EQ(rle.BytesHeld(), 50000u + 3 * 49999u);  // the last A5 is still pending
    Bytes coded, block(16);
    while (rle.GetResult(block.data())) coded.insert(coded.end(), block.begin(), block.end());
    for (std::int32_t got = rle.Finish(block.data()); got > 0; got = rle.Flush(block.data()))
        coded.insert(coded.end(), block.begin(), block.begin() + got);
    // Decoding with BufLeng 1 runs the smallest block size over the same code.
    EXPECT_EQ(decodeAll(coded, 1), in);
}

TEST(RLEncoder, BlockProtocol) {
    TRLEncoder rle;
    EXPECT_EQ(rle.GetBufLeng(), 256);
    rle.SetBufLeng(4);
    const Bytes in{1, 2, 3};
    Bytes block(4, 0xEE);
    EXPECT_FALSE(rle.Encode(in.data(), 3));
    EXPECT_FALSE(rle.GetResult(block.data()));  // nothing until a block is full
    // GetResult writes nothing into the block when no full block exists, so the 0xEE filler
    // survives.
    EXPECT_EQ(block, Bytes(4, 0xEE));
    // Finish: 1 2 (3 pending) + triple A5 1 3 = 5 bytes: one block, then 1.
    EXPECT_EQ(rle.Finish(block.data()), 4);
    EXPECT_EQ(block, (Bytes{1, 2, 0xA5, 1}));
    EXPECT_EQ(rle.Flush(block.data()), 1);
    EXPECT_EQ(block[0], 3);
    EXPECT_EQ(rle.Flush(block.data()), 0);

    // Decode reports a ready block only once more than BufLeng bytes wait.
    EXPECT_FALSE(rle.Decode(5));
    EXPECT_FALSE(rle.Decode(0xA5));
    EXPECT_FALSE(rle.Decode(3));
    EXPECT_FALSE(rle.Decode(6));  // 4 bytes held
    // The fifth held byte passes BufLeng, and Decode reports a block.
    EXPECT_TRUE(rle.Decode(7));
    EXPECT_TRUE(rle.GetResult(block.data()));
    EXPECT_EQ(block, (Bytes{5, 6, 6, 6}));
    // A plain flush takes the rest without appending an end triple.
    EXPECT_EQ(rle.Flush(block.data()), 1);
    EXPECT_EQ(block[0], 7);
    EXPECT_EQ(rle.BytesHeld(), 0u);
}

TEST(RLEncoder, TruncatedStreamIsVisibleAndResetClearsIt) {
    TDecodeSt st = rlData;
    // A code cut after the lead-in stops in rlLeadin, and one cut after the count stops in rlCnt;
    // in both only the plain byte before the lead-in comes out.
    EXPECT_EQ(decodeAll({1, 0xA5}, 256, &st), Bytes{1});
    EXPECT_EQ(st, rlLeadin);
    EXPECT_EQ(decodeAll({1, 0xA5, 9}, 256, &st), Bytes{1});
    EXPECT_EQ(st, rlCnt);

    TRLEncoder rle;
    rle.Decode(0xA5);
    rle.Decode(200);
    // Reset drops the half-read triple (A5, count 200) and returns the decoder to rlData, so 4 is
    // then taken as one plain held byte.
    rle.Reset();
    EXPECT_EQ(rle.DecoderState(), rlData);
    rle.Decode(4);
    EXPECT_EQ(rle.BytesHeld(), 1u);
}

TEST(RLEncoder, BufLengBelowOneIsRefusedAndHeldBytesSurviveAChange) {
    TRLEncoder rle;
    for (int n : {0, -1}) {
        SCOPED_TRACE(n);
        EXPECT_THROW_MSG(rle.SetBufLeng(n), EKRODStructError,
                         "DSTRUCT: RLEncoder - block length must be at least 1");
    }
    // The refused values leave the default BufLeng of 256 in place.
    EXPECT_EQ(rle.GetBufLeng(), 256);
    const Bytes in{1, 2, 3, 4, 5};
    rle.Encode(in.data(), 5);
    // Shrinking BufLeng while five bytes are held keeps them, and the first block now holds two of
    // them.
    rle.SetBufLeng(2);
    Bytes block(2);
    ASSERT_TRUE(rle.GetResult(block.data()));
    EXPECT_EQ(block, (Bytes{1, 2}));
}

TEST(RLEncoder, IsAComponent) {
    kro::platform::TComponent owner;
    auto rle = std::make_unique<TRLEncoder>(&owner);
    rle->SetName("Packer");
    // The lookup finds the coder by the name set on it, here with different case; destroying the
    // coder removes it from its owner.
    EXPECT_EQ(owner.FindComponent("packer"), rle.get());
    rle.reset();
    EXPECT_EQ(owner.ComponentCount(), 0);
}

// The span forms are the fast paths (whole runs and plain stretches at once);
// fed the same stream in the same pieces they must leave the same store and
// report the same readiness as the byte-wise forms. The byte-wise Decode
// answers "more than BufLeng held", the span form "a full block is ready".
TEST(RLEncoder, SpanFormsAgreeWithTheByteForms) {
    std::mt19937 rng(77);
    // The fixed start has an A5 run past 255, a lead-in inside plain data, runs of 255 and 256,
    // and a closing A5 pair; short random runs with many A5 bytes follow.
    Bytes in = cat({run(600, 0xA5), {1, 2, 2, 0xA5, 3}, run(255, 7), run(256, 0), {0xA5, 0xA5}});
    for (int i = 0; i < 2000; ++i)
        in.insert(in.end(), 1 + rng() % 5,
                  rng() % 3 == 0 ? 0xA5 : static_cast<std::uint8_t>(rng() % 3));
    const Bytes coded = encodeAll(in);
    for (const int bufLeng : {1, 3, 256}) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                        std::size_t{255}, std::size_t{1000}}) {
            SCOPED_TRACE(testing::Message() << "BufLeng " << bufLeng << ", pieces of " << piece);
            const auto n = static_cast<std::size_t>(bufLeng);
            Bytes blockA(n), blockB(n);

            TRLEncoder a, b;  // a: pointer and byte forms, b: span forms
            a.SetBufLeng(bufLeng);
            b.SetBufLeng(bufLeng);
            Bytes outA, outB;
            for (std::size_t i = 0; i < in.size(); i += piece) {
                const auto len = std::min(piece, in.size() - i);
                const bool readyA = a.Encode(in.data() + i, static_cast<std::int32_t>(len));
                const bool readyB = b.Encode(std::span<const std::uint8_t>(in.data() + i, len));
                // Both encoders must agree on readiness and on held size after every piece, not
                // only on the final code.
                ASSERT_EQ(readyA, readyB);
                ASSERT_EQ(a.BytesHeld(), b.BytesHeld());
                while (a.GetResult(blockA.data()))
                    outA.insert(outA.end(), blockA.begin(), blockA.end());
                while (b.GetResult(blockB.data()))
                    outB.insert(outB.end(), blockB.begin(), blockB.end());
            }
            // The Finish counts and the last partial blocks must match too.
            EXPECT_EQ(a.Finish(blockA.data()), b.Finish(blockB.data()));
            EXPECT_EQ(outA, outB);
            EXPECT_EQ(blockA, blockB);

            a.Reset();
            b.Reset();
            outA.clear();
            outB.clear();
            for (std::size_t i = 0; i < coded.size(); i += piece) {
                const auto len = std::min(piece, coded.size() - i);
                bool readyA = false;
                // readyA keeps only the answer for the last byte of the piece, which is what the
                // held count is compared against below.
                for (std::size_t k = i; k < i + len; ++k) readyA = a.Decode(coded[k]);
                const bool readyB = b.Decode(std::span<const std::uint8_t>(coded.data() + i, len));
                ASSERT_EQ(a.BytesHeld(), b.BytesHeld());
                ASSERT_EQ(a.DecoderState(), b.DecoderState());
                // The two rules differ by one. With BufLeng 3, four held bytes make both true,
                // while exactly three make only the span form true.
                ASSERT_EQ(readyA, a.BytesHeld() > n);
                ASSERT_EQ(readyB, b.BytesHeld() >= n);
                while (a.GetResult(blockA.data()))
                    outA.insert(outA.end(), blockA.begin(), blockA.end());
                while (b.GetResult(blockB.data()))
                    outB.insert(outB.end(), blockB.begin(), blockB.end());
            }
            for (std::int32_t got; (got = a.Flush(blockA.data())) > 0;)
                outA.insert(outA.end(), blockA.begin(), blockA.begin() + got);
            for (std::int32_t got; (got = b.Flush(blockB.data())) > 0;)
                outB.insert(outB.end(), blockB.begin(), blockB.begin() + got);
            EXPECT_EQ(outA, in);
            EXPECT_EQ(outB, in);
        }
    }
}
