// TStringArray::Sort against the sort a user would otherwise write: the same
// 1,000,000 texts in a std::vector<std::string>, a std::vector<std::uint32_t>
// of row numbers ordered by std::stable_sort, comparing the texts lower-cased
// byte by byte. Both start from the identity (restored untimed before each
// side) and must give the same order. Goal: kro within 1.5x of the peer's
// time ("std_stable_sort_over_kro" at least 0.67).
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "../SideBySide.h"
#include "kro/datastruct/DStructStringArray.h"
#include "kro/runtime/CaseFold.h"

namespace {

using kro::DStruct::TStringArray;

constexpr int kRows = 1000000;
constexpr int kWords = 50000;

// Words of 4 to 20 letters of both cases, kWords distinct ones drawn for
// every row.
const std::vector<std::string>& rowTexts() {
    static const auto texts = [] {
        std::mt19937 rng(7);
        std::vector<std::string> words;
        while (static_cast<int>(words.size()) < kWords) {
            const int n = 4 + static_cast<int>(rng() % 17);
            std::string w;
            for (int i = 0; i < n; ++i) {
                const auto letter = static_cast<char>('a' + rng() % 26);
                w += rng() % 2 ? kro::platform::AsciiUpper(letter) : letter;
            }
            words.push_back(std::move(w));
        }
        std::vector<std::string> t(kRows);
        for (std::string& s : t) s = words[rng() % kWords];
        return t;
    }();
    return texts;
}

bool lessLower(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(kro::platform::Win1252Lower(a[i]));
        const auto y = static_cast<unsigned char>(kro::platform::Win1252Lower(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

void BM_StringArraySort_vs_StableSort(benchmark::State& state) {
    const auto& texts = rowTexts();
    TStringArray a(2, kRows, kRows);
    for (int r = 1; r <= kRows; ++r) a.SetString(1, r, texts[static_cast<std::size_t>(r) - 1]);
    std::vector<std::uint32_t> rows(kRows);

    kro_bench::SideBySide(
        state, "StringArraySort", "std_stable_sort", [&] { a.Sort(1, true); },
        [&] {
            std::stable_sort(rows.begin(), rows.end(), [&](std::uint32_t x, std::uint32_t y) {
                return lessLower(texts[x], texts[y]);
            });
        },
        [&] { a.UnSort(); }, [&] { std::iota(rows.begin(), rows.end(), 0u); });

    for (int r = 1; r <= kRows; ++r)
        if (a.GetSortOrder(r) !=
            static_cast<std::int32_t>(rows[static_cast<std::size_t>(r) - 1]) + 1) {
            state.SkipWithError("kro and the peer ordered the rows differently");
            return;
        }
}
BENCHMARK(BM_StringArraySort_vs_StableSort)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
