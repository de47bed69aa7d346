// The math kernel against the standard library, side by side in one run:
// ScanFPNum against std::from_chars (double) over a million number texts, and
// the comb sort of SortArray against std::sort over a million doubles. Each
// benchmark times both in the same iteration; the counter "ratio" is kro's
// time over the peer's (below 1 means kro is faster).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>
#include "../ThreadCpu.h"

#include <benchmark/benchmark.h>

#include "kro/numerics/Math1.h"

namespace {

// Thread CPU time rather than wall time: the ratio must not depend on what
// else the machine runs meanwhile.
struct Clock {
    static double now() { return kro_bench::ThreadCpuSeconds(); }
};
constexpr std::size_t kCount = 1000000;

// Number texts as measurement data, tables and files hold them: 1 to 17
// significant digits, fixed and exponent notation, magnitudes 1E-30..1E30.
std::vector<std::string> typicalTexts() {
    std::mt19937_64 rng(42);
    std::vector<std::string> texts;
    texts.reserve(kCount);
    char buf[64];
    for (std::size_t i = 0; i < kCount; ++i) {
        const double m = std::uniform_real_distribution<double>(-10, 10)(rng);
        const int e = static_cast<int>(rng() % 61) - 30;
        const int digits = 1 + static_cast<int>(rng() % 17);
        const double x = m * std::pow(10.0, e);
        if (std::fabs(e) < 6)
            std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - e), x);
        else
            std::snprintf(buf, sizeof buf, "%.*e", digits - 1, x);
        texts.emplace_back(buf);
    }
    return texts;
}

// Every double's shortest round-trip text over the whole range: the hard
// case, where most texts need more than a fast path.
std::vector<std::string> fullRangeTexts() {
    std::mt19937_64 rng(43);
    std::vector<std::string> texts;
    texts.reserve(kCount);
    char buf[64];
    while (texts.size() < kCount) {
        const std::uint64_t bits = rng();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x)) continue;
        const auto r = std::to_chars(buf, buf + sizeof buf, x);
        texts.emplace_back(buf, r.ptr);
    }
    return texts;
}

void compareScan(benchmark::State& state, const std::vector<std::string>& texts) {
    double kroSeconds = 0, peerSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        long double sumKro = 0;
        for (const auto& t : texts) {
            std::int32_t pos = 1;
            sumKro += kro::Math1::ScanFPNum(t, true, 1, pos);
        }
        benchmark::DoNotOptimize(sumKro);
        auto t1 = Clock::now();
        double sumPeer = 0;
        for (const auto& t : texts) {
            double v = 0;
            std::from_chars(t.data(), t.data() + t.size(), v);
            sumPeer += v;
        }
        benchmark::DoNotOptimize(sumPeer);
        auto t2 = Clock::now();
        kroSeconds += t1 - t0;
        peerSeconds += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(texts.size());
    state.counters["kro_ns"] = kroSeconds / n * 1e9;
    state.counters["from_chars_ns"] = peerSeconds / n * 1e9;
    state.counters["ratio"] = kroSeconds / peerSeconds;
}

void BM_ScanFPNum_vs_from_chars(benchmark::State& state) {
    static const auto texts = typicalTexts();
    compareScan(state, texts);
}
BENCHMARK(BM_ScanFPNum_vs_from_chars)->Unit(benchmark::kMillisecond);

void BM_ScanFPNum_vs_from_chars_FullRange(benchmark::State& state) {
    static const auto texts = fullRangeTexts();
    compareScan(state, texts);
}
BENCHMARK(BM_ScanFPNum_vs_from_chars_FullRange)->Unit(benchmark::kMillisecond);

void BM_SortArray_vs_std_sort(benchmark::State& state) {
    std::mt19937_64 rng(44);
    std::vector<double> data(kCount);
    for (auto& x : data) x = std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
    double kroSeconds = 0, peerSeconds = 0;
    std::vector<double> work;
    for (auto _ : state) {
        work = data;
        auto t0 = Clock::now();
        kro::Math1::SortArray(work.data(), static_cast<std::int32_t>(work.size()), kro::Math1::dnum,
                              true);
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(work.data());
        work = data;
        auto t2 = Clock::now();
        std::sort(work.begin(), work.end());
        auto t3 = Clock::now();
        benchmark::DoNotOptimize(work.data());
        kroSeconds += t1 - t0;
        peerSeconds += t3 - t2;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["kro_ms"] = kroSeconds / n * 1e3;
    state.counters["std_sort_ms"] = peerSeconds / n * 1e3;
    state.counters["ratio"] = kroSeconds / peerSeconds;
}
BENCHMARK(BM_SortArray_vs_std_sort)->Unit(benchmark::kMillisecond);

}  // namespace
