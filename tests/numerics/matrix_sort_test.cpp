// TMatrix: sorting rows and columns with exchange notification.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "kro/numerics/Matrix.h"
#include "matrix_test_util.h"

using kro::Matrix::TMatrix;
using matrix_test::GetRows;
using matrix_test::Rows;
using matrix_test::SetRows;

namespace {

// One OnSortExchange call: the code (2 for a row sort, 1 for a column sort, as the tests check),
// the two indices i and j, and the range of lines moved with them.
struct Exchange {
    std::uint8_t what;
    std::int32_t i, j, first, last;
};

// The handler captures log and m by reference, so both must outlive any sort on m, and it checks
// that the sender is m itself.
void Record(TMatrix& m, std::vector<Exchange>& log) {
    m.OnSortExchange = [&log, &m](kro::platform::TObject* s, std::uint8_t what, std::int32_t i,
                                  std::int32_t j, std::int32_t first, std::int32_t last) {
        EXPECT_EQ(s, &m);
        log.push_back({what, i, j, first, last});
    };
}

}  // namespace

TEST(MatrixSort, SortRowsMovesTheColumnRangeAndTheKey) {
    TMatrix m(1, 1);
    SetRows(m, {{3, 30, 300}, {1, 10, 100}, {2, 20, 200}, {0, 0, 0}});
    std::vector<Exchange> log;
    Record(m, log);
    int changes = 0;
    m.OnChange = [&](kro::platform::TObject*) { ++changes; };
    // key column 1 lies outside the moved columns 2..3 and moves along
    m.SortRows(1, true, 2, 1, 3, 3);
    EXPECT_EQ(GetRows(m), (Rows{{1, 10, 100}, {2, 20, 200}, {3, 30, 300}, {0, 0, 0}}));
    EXPECT_EQ(changes, 1);
    ASSERT_FALSE(log.empty());
    for (const Exchange& e : log) {
        EXPECT_EQ(e.what, 2);
        EXPECT_EQ(e.first, 2);
        EXPECT_EQ(e.last, 3);
        EXPECT_LE(e.j, 3);
    }
    // Only the chosen columns move with the key.
    SetRows(m, {{3, 30}, {1, 10}});
    // Column 2 is already descending (30 above 10), so nothing moves; the ascending sort then
    // swaps both rows.
    m.SortRows(2, false, 1, 1, 1, 2);  // descending by column 2, moving column 1
    EXPECT_EQ(GetRows(m), (Rows{{3, 30}, {1, 10}}));
    m.SortRows(2, true, 1, 1, 1, 2);
    EXPECT_EQ(GetRows(m), (Rows{{1, 10}, {3, 30}}));
}

TEST(MatrixSort, SortColsReportsCodeOneWithTheRowRange) {
    TMatrix m(1, 1);
    SetRows(m, {{3, 1, 2}, {30, 10, 20}});
    std::vector<Exchange> log;
    Record(m, log);
    // Key row 1 over columns 1..3 and rows 1..2: the exchanges carry code 1 and the row range 1..2
    // as first and last.
    m.SortCols(1, true, 1, 1, 3, 2);
    EXPECT_EQ(GetRows(m), (Rows{{1, 2, 3}, {10, 20, 30}}));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().what, 1);
    EXPECT_EQ(log.front().first, 1);
    EXPECT_EQ(log.front().last, 2);
}

TEST(MatrixSort, SingleLinesAndKeysOutsideDoNothing) {
    TMatrix m(1, 1);
    SetRows(m, {{2, 1}, {1, 2}});
    int events = 0;
    m.OnChange = [&](kro::platform::TObject*) { ++events; };
    m.OnSortExchange = [&](kro::platform::TObject*, std::uint8_t, std::int32_t, std::int32_t,
                           std::int32_t, std::int32_t) { ++events; };
    // Both sorts cover a single line, rows 2..2 and then columns 2..2, so neither may notify or
    // move anything.
    m.SortRows(1, true, 1, 2, 2, 2);
    m.SortCols(1, true, 2, 1, 2, 2);
    m.SortRows(3, true, 1, 1, 2, 2);  // key column outside the matrix
    m.SortCols(0, true, 1, 1, 2, 2);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(GetRows(m), (Rows{{2, 1}, {1, 2}}));
}

TEST(MatrixSort, ColumnBoundsAreClampedLikeRowBounds) {
    TMatrix m(1, 1);
    SetRows(m, {{2, 20}, {1, 10}});
    // Bounds of -5, 0 and 99 are pulled to the 2x2 matrix, so both rows sort by column 1.
    m.SortRows(1, true, -5, 0, 99, 99);
    EXPECT_EQ(GetRows(m), (Rows{{1, 10}, {2, 20}}));
    // After the first sort row 2 is (2, 20); sorting the columns by it in descending order swaps
    // them, giving {{10, 1}, {20, 2}}.
    m.SortCols(2, false, 0, -3, 50, 7);
    EXPECT_EQ(GetRows(m), (Rows{{10, 1}, {20, 2}}));
}

TEST(MatrixSort, SortsMoreThan65536Rows) {
    // A 16-bit gap would leave most rows of this matrix unsorted.
    const std::int32_t n = 70000;
    // Column 2 holds -key, so a row broken apart by the sort shows up as a mismatch in the check
    // below.
    TMatrix m(2, n);
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> u(0, 1);
    for (std::int32_t r = 1; r <= n; ++r) {
        const double key = u(rng);
        m.SetVal(1, r, key);
        m.SetVal(2, r, -key);  // travels with its key
    }
    m.SortRows(1, true, 1, 1, 2, n);
    for (std::int32_t r = 1; r <= n; ++r) {
        ASSERT_EQ(m.GetVal(2, r), -m.GetVal(1, r));
        if (r > 1) {
            ASSERT_LE(m.GetVal(1, r - 1), m.GetVal(1, r)) << r;
        }
    }
}

TEST(MatrixSort, SortsARowRangeWhoseFirstGapIs65536) {
    // lastRow - firstRow = 65,536 is exactly the gap a 16-bit counter wraps to 0.
    const std::int32_t n = 65537;
    for (bool ascending : {true, false}) {
        SCOPED_TRACE(ascending);
        TMatrix m(2, n);
        // Sorted the other way round, so every row has to move.
        for (std::int32_t r = 1; r <= n; ++r) {
            // Ascending uses keys n-1 down to 0 and descending uses 1 up to n, so the expected key
            // is r-1 or n+1-r.
            const double key = ascending ? n - r : r;
            m.SetVal(1, r, key);
            m.SetVal(2, r, -key);  // travels with its key
        }
        m.SortRows(1, ascending, 1, 1, 2, n);
        for (std::int32_t r = 1; r <= n; ++r) {
            const double key = ascending ? r - 1 : n + 1 - r;
            ASSERT_EQ(m.GetVal(1, r), key) << r;
            ASSERT_EQ(m.GetVal(2, r), -key) << r;
        }
    }
}
