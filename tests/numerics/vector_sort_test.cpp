// Sorting TVector ranges with exchange notification.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "kro/numerics/Vector.h"

using kro::Vector::TVector;

TEST(VectorSort, SortsRangesBothWaysAndReportsEveryExchange) {
    const std::vector<double> xs = {5, 3, 8, 1, 9, 2, 7};
    for (bool ascending : {true, false}) {
        SCOPED_TRACE(ascending);
        TVector v(static_cast<std::int32_t>(xs.size()));
        for (std::size_t i = 0; i < xs.size(); ++i)
            v.SetVal(static_cast<std::int32_t>(i + 1), xs[i]);
        // Replaying the reported exchanges on a copy must reproduce the sort.
        std::vector<double> replay = xs;
        int changes = 0;
        v.OnChange = [&](kro::platform::TObject*) { ++changes; };
        v.OnSortExchange = [&](kro::platform::TObject* sender, std::uint8_t what, std::int32_t i,
                               std::int32_t j, std::int32_t first, std::int32_t last) {
            EXPECT_EQ(sender, &v);
            EXPECT_EQ(what, 0);
            EXPECT_EQ(first, 0);
            EXPECT_EQ(last, 0);
            EXPECT_LT(i, j);
            std::swap(replay[static_cast<std::size_t>(i - 1)],
                      replay[static_cast<std::size_t>(j - 1)]);
        };
        v.SortElems(ascending, 9, 2);  // bounds clamped to 2..7 and ordered
        std::vector<double> expected = xs;
        if (ascending) {
            std::sort(expected.begin() + 1, expected.end());
        } else {
            std::sort(expected.begin() + 1, expected.end(), std::greater<>());
        }
        EXPECT_EQ(std::vector<double>(v.Data(), v.Data() + 7), expected);
        EXPECT_EQ(replay, expected);
        EXPECT_EQ(changes, 1);
    }
}

TEST(VectorSort, SingleElementRangeDoesNothing) {
    TVector v(3);
    v.SetVal(1, 3);
    int events = 0;
    v.OnChange = [&](kro::platform::TObject*) { ++events; };
    v.OnSortExchange = [&](kro::platform::TObject*, std::uint8_t, std::int32_t, std::int32_t,
                           std::int32_t, std::int32_t) { ++events; };
    v.SortElems(true, 2, 2);
    v.SortElems(true, 0, 0);
    EXPECT_EQ(events, 0);
}

TEST(VectorSort, SortsMoreThan65536Elements) {
    // A 16-bit gap would wrap here and leave most of the vector unsorted.
    const std::int32_t n = 70000;
    TVector v(n);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-1, 1);
    for (std::int32_t i = 1; i <= n; ++i) v.SetVal(i, u(rng));
    v.SortElems(false, 1, n);
    EXPECT_TRUE(std::is_sorted(v.Data(), v.Data() + n, std::greater<>()));
}

TEST(VectorSort, SortsARangeWhoseFirstGapIs65536) {
    // last - first = 65,536 is exactly the gap a 16-bit counter wraps to 0.
    const std::int32_t n = 65537;
    for (bool ascending : {true, false}) {
        SCOPED_TRACE(ascending);
        TVector v(n);
        // Sorted the other way round, so every element has to move.
        for (std::int32_t i = 1; i <= n; ++i) v.SetVal(i, ascending ? n - i : i);
        v.SortElems(ascending, 1, n);
        for (std::int32_t i = 1; i <= n; ++i) {
            ASSERT_EQ(v.GetVal(i), ascending ? i - 1 : n + 1 - i) << i;
        }
    }
}
