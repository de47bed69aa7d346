// MeanDistanceKNN, FindNearestNeighbors and FindCenters: the literal
// 50-slot insertion list as oracle, scipy's centroid merges, ties, ranges and
// K beyond their ends, and the faults of the file-based centre search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "kro/numerics/Math1.h"
#include "kro/numerics/Math2.h"
#include "matrix_test_util.h"
#include "ref_table.h"
#include "support/TempDir.h"

using kro::Math2::FindCenters;
using kro::Math2::FindNearestNeighbors;
using kro::Math2::MeanDistanceKNN;
using kro::Matrix::TMatrix;
using kro::Vector::TVector;
using matrix_test::GetRows;
using matrix_test::Rows;
using matrix_test::SetRows;

namespace {

// The neighbour list as the kernel's insertion routines keep it: 50 slots
// from +infinity, equal values in front of those listed.
struct LiteralList {
    // Kept sorted ascending; the row array is moved in step so that each row stays beside its
    // distance.
    double dist[50];
    std::int32_t row[50];
    std::int32_t length;
    // Every slot starts at +infinity, so any real distance sorts in front of the empty slots, and
    // their rows read 0.
    explicit LiteralList(std::int32_t n) : length(n) {
        std::fill(dist, dist + 50, std::numeric_limits<double>::infinity());
        std::fill(row, row + 50, 0);
    }
    void Insert(double d, std::int32_t r) {
        // SortIntoArray places d among the first length slots and returns its position. The row is
        // inserted at that same position so both arrays shift together.
        const std::int32_t p =
            kro::Math1::SortIntoArray(dist, length, kro::Math1::dnum, &d, true, true);
        kro::Math1::InsertIntoArray(row, length, kro::Math1::inum, &r, p);
    }
};

// Euclidean distance between row a and the point b over all of the data's columns.
double Distance(const TMatrix& data, std::int32_t a, const std::vector<double>& b) {
    double s = 0;
    for (std::int32_t c = 1; c <= data.GetNrOfColumns(); ++c)
        s += (data.GetVal(c, a) - b[c - 1]) * (data.GetVal(c, a) - b[c - 1]);
    return std::sqrt(s);
}

std::vector<double> RowOf(const TMatrix& data, std::int32_t r) {
    std::vector<double> v;
    for (std::int32_t c = 1; c <= data.GetNrOfColumns(); ++c) v.push_back(data.GetVal(c, r));
    return v;
}

// Both ends are clamped into 1..n and then put in order. For example, 30 and -3 with n = 25 give
// 1..25.
void Order(std::int32_t& first, std::int32_t& last, std::int32_t n) {
    first = std::clamp(first, 1, n);
    last = std::clamp(last, 1, n);
    if (first > last) std::swap(first, last);
}

std::vector<double> LiteralMeanDist(const TMatrix& data, std::int32_t K, std::int32_t first,
                                    std::int32_t last) {
    Order(first, last, data.GetNrOfRows());
    // K is clamped into 1..min(50, rows in range): K = 60 over 25 rows gives 25, and K = 0 gives
    // 1.
    K = std::clamp(K, 1, std::min(50, last - first + 1));
    std::vector<double> out(static_cast<std::size_t>(data.GetNrOfRows()), -1);
    for (std::int32_t i = first; i <= last; ++i) {
        LiteralList list(K);
        // Row i itself is inserted too, so its first distance is 0. Rows outside the range keep
        // -1.
        for (std::int32_t j = first; j <= last; ++j)
            list.Insert(Distance(data, j, RowOf(data, i)), j);
        double sum = 0;
        for (std::int32_t k = 0; k < K; ++k) sum += list.dist[k];
        out[static_cast<std::size_t>(i - 1)] = sum / K;
    }
    return out;
}

// (row, distance) pairs of the K nearest.
std::vector<std::pair<double, double>> LiteralNearest(const TMatrix& data, std::int32_t K,
                                                      std::int32_t first, std::int32_t last,
                                                      const std::vector<double>& target) {
    Order(first, last, data.GetNrOfRows());
    // Unlike the mean distance, K has no lower clamp here: a K of 0 or below yields an empty list
    // and nothing is compared.
    K = std::min({K, 50, last - first + 1});
    // All 50 slots are used, so over a longer range only the nearest 50 rows survive.
    LiteralList list(50);
    for (std::int32_t r = first; r <= last; ++r) list.Insert(Distance(data, r, target), r);
    std::vector<std::pair<double, double>> out;
    for (std::int32_t k = 0; k < K; ++k) out.emplace_back(list.row[k], list.dist[k]);
    return out;
}

// The grid draws integers from 0 to 3, which makes equal distances common and exercises tie order.
Rows RandomRows(std::uint32_t seed, int n, int m, bool grid) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-5, 5);
    std::uniform_int_distribution<int> g(0, 3);
    Rows rows(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(m)));
    for (auto& r : rows)
        for (double& x : r) x = grid ? g(gen) : u(gen);
    return rows;
}

}  // namespace

TEST(Math2Neighbours, MeanDistanceKNNListsWhatTheLiteralListLists) {
    struct Case {
        int seed, n, m;
        bool grid;
        std::int32_t K, first, last;
    };
    // Ties (the grid), every range and K beyond their ends, K = 1.
    const Case cases[] = {{1, 30, 3, false, 5, 1, 30},  {2, 40, 2, true, 7, 1, 40},
                          {3, 25, 4, true, 60, 30, -3}, {4, 12, 1, true, 1, 2, 11},
                          {5, 60, 2, false, 50, 1, 60}, {6, 9, 3, false, 0, 4, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed);
        TMatrix data(1, 1);
        SetRows(data, RandomRows(static_cast<std::uint32_t>(c.seed), c.n, c.m, c.grid));
        TVector got(c.n);
        // Filled with -1 to match the value the oracle leaves in rows outside the range.
        got.Fill(-1);
        MeanDistanceKNN(&data, c.K, c.first, c.last, &got);
        const std::vector<double> want = LiteralMeanDist(data, c.K, c.first, c.last);
        for (std::int32_t i = 1; i <= c.n; ++i)
            EXPECT_EQ(got.GetVal(i), want[i - 1]) << "row " << i;
    }
}

TEST(Math2Neighbours, MeanDistanceKNNCountsOnlyTheRowsOfItsRange) {
    // Rows 1..3 with K = 5: three real distances each, no placeholders.
    TMatrix data(1, 1);
    SetRows(data, {{0}, {3}, {4}, {100}});
    TVector mean(4);
    MeanDistanceKNN(&data, 5, 1, 3, &mean);
    EXPECT_DOUBLE_EQ(mean.GetVal(1), 7.0 / 3);
    EXPECT_DOUBLE_EQ(mean.GetVal(2), 4.0 / 3);
    EXPECT_DOUBLE_EQ(mean.GetVal(3), 5.0 / 3);
    EXPECT_EQ(mean.GetVal(4), 0.0);  // outside the range: not written
    // K = 1: each object is its own nearest neighbour.
    MeanDistanceKNN(&data, 1, 1, 4, &mean);
    for (std::int32_t i = 1; i <= 4; ++i) EXPECT_EQ(mean.GetVal(i), 0.0);
}

TEST(Math2Neighbours, FindNearestNeighborsListsWhatTheLiteralListLists) {
    struct Case {
        int seed, n, m;
        bool grid;
        std::int32_t K, first, last;
    };
    const Case cases[] = {{7, 30, 3, false, 5, 1, 30},
                          {8, 80, 2, true, 50, 1, 80},
                          {9, 20, 2, true, 60, 25, -4},
                          {10, 12, 3, true, 3, 9, 2},
                          {11, 70, 1, true, 12, 70, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed);
        TMatrix data(1, 1);
        SetRows(data, RandomRows(static_cast<std::uint32_t>(c.seed), c.n, c.m, c.grid));
        const std::vector<double> target =
            RandomRows(static_cast<std::uint32_t>(c.seed) + 99, 1, c.m, c.grid)[0];
        TVector t(c.m);
        for (int k = 0; k < c.m; ++k) t.SetVal(k + 1, target[static_cast<std::size_t>(k)]);
        // Two columns by 60 rows: column 1 holds the row number and column 2 the distance. The -7
        // fill shows which places were written.
        TMatrix result(2, 60);
        result.Fill(-7);
        FindNearestNeighbors(c.K, &data, c.first, c.last, &t, &result);
        const auto want = LiteralNearest(data, c.K, c.first, c.last, target);
        for (std::size_t k = 0; k < want.size(); ++k) {
            const auto r = static_cast<std::int32_t>(k + 1);
            EXPECT_EQ(result.GetVal(1, r), want[k].first) << "place " << r;
            EXPECT_EQ(result.GetVal(2, r), want[k].second) << "place " << r;
        }
        // Places beyond K (or beyond the rows of the range) stay as they were.
        EXPECT_EQ(result.GetVal(1, static_cast<std::int32_t>(want.size()) + 1), -7);
    }
}

TEST(Math2Neighbours, FindNearestNeighborsTiesAndLimits) {
    TMatrix data(1, 1);
    // The distances from the origin are 0, 5, 1, 5 and 1. K = 3 takes row 1, then the two rows at
    // distance 1; places 4 and 5 keep their initial zeros.
    SetRows(data, {{0, 0}, {3, 4}, {0, 1}, {-3, -4}, {1, 0}});
    TVector target(2);  // the origin
    TMatrix result(2, 5);
    FindNearestNeighbors(3, &data, 1, 5, &target, &result);
    // Rows 3 and 5 lie at 1: the later one first.
    EXPECT_EQ(GetRows(result), (Rows{{1, 0}, {5, 1}, {3, 1}, {0, 0}, {0, 0}}));
    // K <= 0 writes nothing.
    result.Fill(-1);
    FindNearestNeighbors(0, &data, 1, 5, &target, &result);
    FindNearestNeighbors(-3, &data, 1, 5, &target, &result);
    EXPECT_EQ(result.GetVal(1, 1), -1);
    // A short target reads 0 beyond its end; rows beyond the data are clamped.
    TVector shortTarget(1);
    shortTarget.SetVal(1, 3);
    // The target reads as (3, 0) and the range 4..9 becomes 4..5. Row 5 lies at 2 and row 4 at
    // sqrt(36 + 16). Place 3 keeps -1 because only two rows are in the range.
    FindNearestNeighbors(2, &data, 4, 9, &shortTarget, &result);
    EXPECT_EQ(GetRows(result)[0], (std::vector<double>{5, 2}));
    EXPECT_EQ(GetRows(result)[1], (std::vector<double>{4, std::sqrt(52.0)}));
    EXPECT_EQ(result.GetVal(1, 3), -1);
}

TEST(Math2Centers, MatchScipysCentroidMergesReplayed) {
    const auto ref = kro_test::ReadRefTable("cluster.txt");
    ASSERT_EQ(ref.count("cpoints"), 1u);
    TMatrix data(1, 1);
    SetRows(data, ref.at("cpoints"));
    const Rows before = GetRows(data);
    for (const std::int32_t k : {1, 2, 3, 5, 11, 12}) {
        SCOPED_TRACE(testing::Message() << "k = " << k);
        TMatrix centers(2, k);
        double mean = -1;
        FindCenters(&data, 1, 12, k, &centers, mean);
        Rows got = GetRows(centers);
        // The order of the centres is not compared, so both sides are sorted rows.
        std::sort(got.begin(), got.end());
        const Rows& want = ref.at("centers." + std::to_string(k));
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t r = 0; r < got.size(); ++r)
            for (std::size_t c = 0; c < 2; ++c) EXPECT_NEAR(got[r][c], want[r][c], 1e-12);
        EXPECT_NEAR(mean, ref.at("centers." + std::to_string(k) + ".mean")[0][0], 1e-12);
    }
    // The input data must come back unchanged after every k.
    EXPECT_EQ(GetRows(data), before);
}

TEST(Math2Centers, EdgeCasesAndMendedFaults) {
    // The one-column objects 0, 1, 10, 11 with k = 2.
    TMatrix data(1, 1);
    SetRows(data, {{0}, {1}, {10}, {11}});
    TMatrix centers(1, 2);
    double mean = -1;
    FindCenters(&data, 1, 4, 2, &centers, mean);
    EXPECT_EQ(GetRows(centers), (Rows{{0.5}, {10.5}}));
    // The centres are 0.5 and 10.5, and the reported mean is 10, the gap between them.
    EXPECT_EQ(mean, 10);

    // Data is never written: not rounded through a file, and no file appears
    // in the working directory.
    const kro::test::TempDir dir;
    const auto cwd = std::filesystem::current_path();
    // The working directory is moved into an empty temporary one so that any file written would
    // show up there. It is restored before the checks.
    std::filesystem::current_path(dir.Path());
    TMatrix thirds(1, 1);
    SetRows(thirds, {{1.0 / 3, 2}, {2.0 / 3, 1e-300}, {5, 7}});
    const Rows thirdsBefore = GetRows(thirds);
    int changes = 0;
    // OnChange counts change notifications on thirds; zero means FindCenters never wrote to it.
    thirds.OnChange = [&](kro::platform::TObject*) { ++changes; };
    TMatrix c2(2, 2);
    FindCenters(&thirds, 1, 3, 2, &c2, mean);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(GetRows(thirds), thirdsBefore);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    // Pairs 1e5 and more apart still merge the closest pair.
    TMatrix far(1, 1);
    SetRows(far, {{0}, {1e6}, {3e6}, {1e7}});
    TMatrix c3(1, 3);
    FindCenters(&far, 1, 4, 3, &c3, mean);
    // The gaps are 1e6, 2e6 and 7e6, so 0 and 1e6 merge into 5e5 and the other two stay alone.
    EXPECT_EQ(GetRows(c3), (Rows{{5e5}, {1e7}, {3e6}}));

    // Reversed and oversized rows are clamped and ordered; k <= 0 is 1, and
    // one centre has no other to measure against.
    for (const std::int32_t k : {0, -5, 1}) {
        SCOPED_TRACE(k);
        TMatrix one(1, 2);
        one.Fill(-9);
        mean = -1;
        // The range 9..-2 becomes 1..4, whose mean is 5.5. k of 0 or -5 behaves as 1, so only the
        // first centre row is written and the second keeps -9.
        FindCenters(&data, 9, -2, k, &one, mean);
        EXPECT_EQ(GetRows(one), (Rows{{5.5}, {-9}}));
        EXPECT_EQ(mean, 0);
    }
    // Rows 2..3 of the data only, extra centre columns read 0.
    TMatrix wide(2, 1);
    wide.Fill(-9);
    // Rows 3 and 2 are reordered to 2..3, with values 1 and 10, giving 5.5. The second centre
    // column has no data column and reads 0.
    FindCenters(&data, 3, 2, 1, &wide, mean);
    EXPECT_EQ(GetRows(wide), (Rows{{5.5, 0}}));
}

TEST(Math2Centers, ProcStatAdvancesOncePerMerge) {
    // calls is static so that the capture-less lambda can reach it.
    static int calls = 0;
    kro::Math1::MathFeedBackProc = [](std::int32_t) { ++calls; };
    kro::Math1::ProcStat = 0;
    TMatrix data(1, 1);
    SetRows(data, {{0}, {1}, {10}, {11}, {30}});
    TMatrix centers(1, 2);
    double mean = 0;
    FindCenters(&data, 1, 5, 2, &centers, mean);
    // The callback is cleared before the checks so that no later test calls into this one.
    kro::Math1::MathFeedBackProc = nullptr;
    // Five objects reduced to two centres take three merges, and each merge advances ProcStat and
    // calls the callback once.
    EXPECT_EQ(kro::Math1::ProcStat, 3);
    EXPECT_EQ(calls, 3);
}
