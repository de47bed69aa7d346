// DStruct's checksums and run-length coder, measured in one run:
//   - CRC32ofBuffer against zlib's crc32 over the same 64 MiB (the results
//     must be identical, or the benchmark fails);
//   - CRC16ofBuffer against the plain one-table loop that a user would
//     otherwise write;
//   - TRLEncoder encoding and decoding 64 MiB of mixed data in blocks.
// Counters: GB/s or MB/s per side, and "speedup" = kro's throughput over the
// peer's (1.0 or more means kro is at least as fast).
#include <ctime>
#include <random>
#include <vector>
#include "../ThreadCpu.h"

#include <benchmark/benchmark.h>
#ifdef KRO_HAVE_ZLIB  // set by the build when zlib was found
#include <zlib.h>
#endif

#include "kro/datastruct/DStruct.h"

namespace {

using namespace kro::DStruct;

// 64 << 20 is 67,108,864 bytes, a multiple of 8, so randomData's 8-byte writes never run past the
// end.
constexpr std::size_t kSize = 64u << 20;

const std::vector<std::uint8_t>& randomData() {
    // Built once on first use and fixed by seed 1; each 64-bit draw is stored as 8 bytes, lowest
    // byte first.
    static const auto data = [] {
        std::vector<std::uint8_t> d(kSize);
        std::mt19937_64 rng(1);
        for (std::size_t i = 0; i < d.size(); i += 8) {
            const std::uint64_t v = rng();
            for (int k = 0; k < 8; ++k) d[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
        }
        return d;
    }();
    return data;
}

// What run-length coding meets in practice: stretches of noise, short and
// long runs (some of the lead-in byte), and slowly varying samples.
const std::vector<std::uint8_t>& mixedData() {
    static const auto data = [] {
        std::vector<std::uint8_t> d;
        d.reserve(kSize);
        std::mt19937 rng(2);
        while (d.size() < kSize) {
            // Segment length 1 to 2000, clamped to the bytes still missing so the data stops at
            // exactly kSize.
            const std::size_t len = std::min<std::size_t>(1 + rng() % 2000, kSize - d.size());
            // Each of the four kinds is chosen with equal odds.
            switch (rng() % 4) {
                case 0:
                    for (std::size_t i = 0; i < len; ++i)
                        d.push_back(static_cast<std::uint8_t>(rng()));
                    break;
                case 1:
                    // One run in three is of 0xA5 (the lead-in byte of the comment above); the
                    // others repeat a random byte.
                    d.insert(d.end(), len, static_cast<std::uint8_t>(rng() % 3 ? rng() : 0xA5));
                    break;
                case 2:
                    for (std::size_t i = 0; i < len; ++i)
                        d.push_back(static_cast<std::uint8_t>(i / 7));
                    break;
                default:
                    // Runs of 1 to 4 equal bytes, len of them, so this kind yields up to 4 * len
                    // bytes; the clamp keeps each insert within kSize.
                    for (std::size_t i = 0; i < len; ++i)
                        d.insert(d.end(), std::min<std::size_t>(1 + rng() % 4, kSize - d.size()),
                                 static_cast<std::uint8_t>(rng()));
                    d.resize(std::min(d.size(), kSize));
            }
        }
        return d;
    }();
    return data;
}

#ifdef KRO_HAVE_ZLIB
void BM_CRC32_vs_zlib(benchmark::State& state) {
    const auto& data = randomData();
    double kroSeconds = 0, zlibSeconds = 0;
    for (auto _ : state) {
        // Thread CPU time around each call, so both sides run on the same data in the same
        // iteration.
        const double t0 = kro_bench::ThreadCpuSeconds();
        const std::uint32_t a = CRC32ofBuffer(data.data(), static_cast<std::int32_t>(data.size()));
        const double t1 = kro_bench::ThreadCpuSeconds();
        const auto b = static_cast<std::uint32_t>(
            crc32(crc32(0L, Z_NULL, 0), data.data(), static_cast<uInt>(data.size())));
        const double t2 = kro_bench::ThreadCpuSeconds();
        // On a mismatch the benchmark stops without setting any counter.
        if (a != b) {
            state.SkipWithError("CRC32ofBuffer differs from zlib's crc32");
            return;
        }
        kroSeconds += t1 - t0;
        zlibSeconds += t2 - t1;
    }
    const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(kSize);
    state.counters["kro_GBps"] = bytes / kroSeconds / 1e9;
    state.counters["zlib_GBps"] = bytes / zlibSeconds / 1e9;
    // zlib time over kro time, for example 0.04 s over 0.02 s gives 2.0.
    state.counters["speedup"] = zlibSeconds / kroSeconds;
}
BENCHMARK(BM_CRC32_vs_zlib)->Unit(benchmark::kMillisecond);
#else
// Without zlib there is no peer to compare with: kro's throughput alone.
void BM_CRC32(benchmark::State& state) {
    const auto& data = randomData();
    // DoNotOptimize keeps the result alive so the call is not removed.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CRC32ofBuffer(data.data(), static_cast<std::int32_t>(data.size())));
    // Lets the library report throughput, since there is no peer to compare.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kSize));
}
BENCHMARK(BM_CRC32)->Unit(benchmark::kMillisecond);
#endif

// The straightforward loop over the classic table.
std::uint16_t plainCrc16(const std::uint8_t* p, std::size_t n, std::uint16_t crc) {
    // Table for the 0x1021 polynomial processed most significant bit first, built once on first
    // call.
    static const auto table = [] {
        std::vector<std::uint16_t> t(256);
        for (unsigned i = 0; i < 256; ++i) {
            unsigned c = i << 8;
            for (int k = 0; k < 8; ++k) c = (c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1;
            t[i] = static_cast<std::uint16_t>(c);
        }
        return t;
    }();
    for (std::size_t i = 0; i < n; ++i)
        crc = static_cast<std::uint16_t>(table[(crc >> 8) ^ p[i]] ^ (crc << 8));
    return crc;
}

void BM_CRC16_vs_table_loop(benchmark::State& state) {
    const auto& data = randomData();
    double kroSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        const double t0 = kro_bench::ThreadCpuSeconds();
        const auto a = CRC16ofBuffer(data.data(), static_cast<std::int32_t>(data.size()), crcCCITT);
        const double t1 = kro_bench::ThreadCpuSeconds();
        // Starts from 0xFFFF; the equality check needs this start to match what CRC16ofBuffer uses
        // with crcCCITT.
        const auto b = plainCrc16(data.data(), data.size(), 0xFFFF);
        const double t2 = kro_bench::ThreadCpuSeconds();
        if (a != b) {
            state.SkipWithError("CRC16ofBuffer differs from the table loop");
            return;
        }
        kroSeconds += t1 - t0;
        plainSeconds += t2 - t1;
    }
    const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(kSize);
    state.counters["kro_GBps"] = bytes / kroSeconds / 1e9;
    state.counters["table_loop_GBps"] = bytes / plainSeconds / 1e9;
    state.counters["speedup"] = plainSeconds / kroSeconds;
}
BENCHMARK(BM_CRC16_vs_table_loop)->Unit(benchmark::kMillisecond);

void BM_RLE_encode_decode(benchmark::State& state) {
    const auto& data = mixedData();
    // Input is fed in 64 KiB pieces: 64 MiB gives 1024 calls to Encode.
    constexpr std::size_t kPiece = 64 << 10;
    std::vector<std::uint8_t> coded, decoded, block;
    double encodeSeconds = 0, decodeSeconds = 0;
    for (auto _ : state) {
        TRLEncoder rle;
        // Every true GetResult appends all 4096 bytes of block, so block must be as long as the
        // buffer length set here.
        rle.SetBufLeng(4096);
        block.resize(4096);
        coded.clear();
        decoded.clear();
        const double t0 = kro_bench::ThreadCpuSeconds();
        for (std::size_t i = 0; i < data.size(); i += kPiece) {
            rle.Encode(data.data() + i,
                       static_cast<std::int32_t>(std::min(kPiece, data.size() - i)));
            while (rle.GetResult(block.data()))
                coded.insert(coded.end(), block.begin(), block.end());
        }
        // Finish and then Flush return how many bytes they wrote, and only those n bytes of the
        // last, partly filled blocks are kept; the loop ends on 0.
        for (std::int32_t n = rle.Finish(block.data()); n > 0; n = rle.Flush(block.data()))
            coded.insert(coded.end(), block.begin(), block.begin() + n);
        const double t1 = kro_bench::ThreadCpuSeconds();
        // The same coder is reset and reused for decoding.
        rle.Reset();
        for (std::size_t i = 0; i < coded.size(); i += kPiece) {
            // The coded length need not be a multiple of kPiece, so the last span is shorter.
            rle.Decode(std::span(coded).subspan(i, std::min(kPiece, coded.size() - i)));
            while (rle.GetResult(block.data()))
                decoded.insert(decoded.end(), block.begin(), block.end());
        }
        for (std::int32_t n; (n = rle.Flush(block.data())) > 0;)
            decoded.insert(decoded.end(), block.begin(), block.begin() + n);
        const double t2 = kro_bench::ThreadCpuSeconds();
        // The whole output is compared with the input, and a mismatch stops the benchmark.
        if (decoded != data) {
            state.SkipWithError("decoding did not restore the input");
            return;
        }
        encodeSeconds += t1 - t0;
        decodeSeconds += t2 - t1;
    }
    const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(kSize);
    state.counters["encode_MBps"] = bytes / encodeSeconds / 1e6;
    state.counters["decode_MBps"] = bytes / decodeSeconds / 1e6;
    // Coded size over input size for the last round, for example 0.5 when the coded data is half
    // as long.
    state.counters["coded_share"] = static_cast<double>(coded.size()) / static_cast<double>(kSize);
}
BENCHMARK(BM_RLE_encode_decode)->Unit(benchmark::kMillisecond);

}  // namespace
