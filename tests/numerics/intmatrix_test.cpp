// TIntMatrix: the TMatrix operations on wrapping 32-bit integers, the sparse
// triplet list, the switches between the modes and what sparse mode allows.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "kro/numerics/Matrix.h"
#include "support/ThrowMsg.h"

using kro::Matrix::EKROMatrixError;
using kro::Matrix::TIntMatrix;
using kro::Vector::TIntVector;

namespace {

using IntRows = std::vector<std::vector<std::int32_t>>;
// Tests TIntMatrix in dense and sparse mode. Set and Get move rows between nested vectors and the
// matrix, whose SetVal and GetVal take the column before the row. Triplets reads the sparse list
// through GetTriplet, starting at index 1, until the call returns false. The tests cover dimension
// limits, wrapping arithmetic, products and reshaping, statistics and sort callbacks, the sorted
// triplet list, mode switches, and which operations a sparse matrix refuses.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

void Set(TIntMatrix& m, const IntRows& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            m.SetVal(static_cast<std::int32_t>(c + 1), static_cast<std::int32_t>(r + 1),
                     rows[r][c]);
}

IntRows Get(const TIntMatrix& m) {
    IntRows rows(static_cast<std::size_t>(m.GetNrOfRows()));
    for (std::int32_t r = 1; r <= m.GetNrOfRows(); ++r)
        for (std::int32_t c = 1; c <= m.GetNrOfColumns(); ++c)
            rows[static_cast<std::size_t>(r - 1)].push_back(m.GetVal(c, r));
    return rows;
}

struct Triplet {
    std::int32_t c, r, v;
    bool operator==(const Triplet&) const = default;
};

std::vector<Triplet> Triplets(const TIntMatrix& m) {
    std::vector<Triplet> out;
    Triplet t{};
    for (std::int32_t i = 1; m.GetTriplet(i, t.c, t.r, t.v); ++i) out.push_back(t);
    return out;
}

}  // namespace

TEST(IntMatrix, ConstructorsRefuseBadDimensions) {
    EXPECT_THROW_MSG(TIntMatrix(0, 3), EKROMatrixError, "array dimensions zero or negative");
    EXPECT_THROW_MSG(TIntMatrix(2, -1), EKROMatrixError, "array dimensions zero or negative");
    // A product of dimensions too large for memory is reported with its own message, not as a bad
    // dimension.
    EXPECT_THROW_MSG(TIntMatrix(kMax, kMax), EKROMatrixError, "not enough memory on heap");
    const TIntMatrix sparse(-4);  // the step is at least 1
    EXPECT_TRUE(sparse.IsSparse());
    EXPECT_EQ(sparse.GetDelta(), 1);
    EXPECT_EQ(sparse.GetNrOfColumns(), 0);
    EXPECT_EQ(sparse.GetNrOfRows(), 0);
}

TEST(IntMatrix, ArithmeticWrapsLike32BitIntegers) {
    TIntMatrix a(2, 2), b(2, 2);
    // After Add, kMax + 1 wraps to kMin, and kMin + -1 wraps to kMax.
    Set(a, {{kMax, 2}, {kMin, 7}});
    Set(b, {{1, 3}, {-1, 1}});
    EXPECT_TRUE(a.Add(&b));
    EXPECT_EQ(Get(a), (IntRows{{kMin, 5}, {kMax, 8}}));
    EXPECT_TRUE(a.Subtract(&b));
    EXPECT_EQ(Get(a), (IntRows{{kMax, 2}, {kMin, 7}}));
    EXPECT_EQ(a.Sum(1, 1, 2, 2), 8);  // kMax + kMin = -1, + 9
    EXPECT_EQ(a.Trace(), kMin + 6);   // kMax + 7 wraps
    // Doubling wraps kMax to -2 and kMin to 0.
    a.SMult(2);
    EXPECT_EQ(Get(a), (IntRows{{-2, 4}, {0, 14}}));
    TIntMatrix big(1, 1), c(1, 1);
    big.SetVal(1, 1, 65536);
    EXPECT_TRUE(big.Multiply(&big, &c));
    EXPECT_EQ(c.GetVal(1, 1), 0);  // 2^32 wraps to 0
    TIntMatrix wrong(3, 1);
    // Mismatched shapes make Add and Multiply return false rather than throw.
    EXPECT_FALSE(a.Add(&wrong));
    EXPECT_FALSE(a.Multiply(&wrong, &c));
}

TEST(IntMatrix, ProductAndShapeOperations) {
    TIntMatrix a(3, 2), b(2, 3), c(2, 2);
    Set(a, {{1, 2, 3}, {4, 5, 6}});
    Set(b, {{7, 8}, {9, 10}, {11, 12}});
    ASSERT_TRUE(a.Multiply(&b, &c));
    // The constructor takes columns, then rows, so a is 3 by 2 and b is 2 by 3; for example,
    // c(1,1) = 1×7 + 2×9 + 3×11 = 58.
    EXPECT_EQ(Get(c), (IntRows{{58, 64}, {139, 154}}));
    ASSERT_TRUE(a.Transpose());
    EXPECT_EQ(Get(a), (IntRows{{1, 4}, {2, 5}, {3, 6}}));
    // Resizing the transposed 2-column, 3-row matrix to 3 by 2 keeps the overlap in place, adds a
    // zero column and drops row 3.
    ASSERT_TRUE(a.Resize(3, 2));
    EXPECT_EQ(Get(a), (IntRows{{1, 4, 0}, {2, 5, 0}}));
    EXPECT_FALSE(a.Resize(0, 2));
    TIntMatrix d(1, 1);
    d.Clone(&a);
    EXPECT_EQ(Get(d), Get(a));
    d.Fill(0);
    d.CopyFrom(&a, 2, 1, 9, 2, 2, 2);  // bounds clamped, the rest dropped
    EXPECT_EQ(Get(d), (IntRows{{0, 0, 0}, {0, 4, 0}}));
    TIntVector v(2);
    a.CopyRowToVec(&v, 2, 1, 3);
    EXPECT_EQ(v.GetVal(1), 2);
    EXPECT_EQ(v.GetVal(2), 5);
    a.CopyColToVec(&v, 2, 2, 1);
    EXPECT_EQ(v.GetVal(1), 4);
    EXPECT_EQ(v.GetVal(2), 5);
}

TEST(IntMatrix, StatisticsAndSorts) {
    TIntMatrix a(2, 3);
    Set(a, {{5, kMin}, {1, 2}, {3, 4}});
    std::int32_t mn = 0, mx = 0;
    // Bounds reaching beyond the 2 by 3 matrix are accepted and still cover every element.
    a.MinMax(0, 0, 9, 9, mn, mx);
    EXPECT_EQ(mn, kMin);  // an element, not a start value
    EXPECT_EQ(mx, 5);
    double q1 = 0, q2 = 0, q3 = 0;
    // Column 1 holds 5, 1 and 3; sorted as 1, 3, 5 they give a median of 3 and quartiles 2 and 4,
    // each halfway between neighbours.
    EXPECT_TRUE(a.Quartiles(1, 1, 1, 3, q1, q2, q3));
    EXPECT_EQ(q1, 2);
    EXPECT_EQ(q2, 3);
    EXPECT_EQ(q3, 4);
    double mean = 0, var = 0;
    // The squared deviations from the mean 3 are 4, 4 and 0; their sum 8 divided by n - 1 = 2
    // gives 4.
    a.MeanVar(1, 1, 1, 3, mean, var);
    EXPECT_EQ(mean, 3);
    EXPECT_EQ(var, 4);
    std::vector<std::int32_t> events;
    // Each event is encoded as what × 100 + i × 10 + j.
    a.OnSortExchange = [&](kro::platform::TObject*, std::uint8_t what, std::int32_t i,
                           std::int32_t j, std::int32_t,
                           std::int32_t) { events.push_back(what * 100 + i * 10 + j); };
    a.SortRows(1, true, 1, 1, 2, 3);
    EXPECT_EQ(Get(a), (IntRows{{1, 2}, {3, 4}, {5, kMin}}));
    EXPECT_FALSE(events.empty());
    EXPECT_EQ(events.front() / 100, 2);
    events.clear();
    // Sorting the columns by row 3, which holds 5 and kMin, exchanges columns 1 and 2 once, giving
    // the single event 112.
    a.SortCols(3, true, 1, 1, 2, 3);
    EXPECT_EQ(Get(a), (IntRows{{2, 1}, {4, 3}, {kMin, 5}}));
    EXPECT_EQ(events, (std::vector<std::int32_t>{112}));
}

TEST(IntMatrix, SparseKeepsSortedTripletsAndFollowsTheHighestPosition) {
    TIntMatrix s(2);
    int changes = 0;
    s.OnChange = [&](kro::platform::TObject*) { ++changes; };
    s.SetVal(5, 2, 7);
    s.SetVal(1, 9, 3);
    EXPECT_EQ(s.GetNrOfColumns(), 5);
    EXPECT_EQ(s.GetNrOfRows(), 9);
    EXPECT_EQ(s.GetVal(3, 3), 0);
    EXPECT_EQ(s.GetVal(5, 2), 7);
    // The triplets are ordered by column first, even though row 9 comes before row 2 here.
    EXPECT_EQ(Triplets(s), (std::vector<Triplet>{{1, 9, 3}, {5, 2, 7}}));
    // 0 overwrites and keeps the triplet; positions below 1 are ignored.
    s.SetVal(5, 2, 0);
    s.SetVal(0, -5, 1);
    s.SetVal(3, 0, 1);
    EXPECT_EQ(Triplets(s), (std::vector<Triplet>{{1, 9, 3}, {5, 2, 0}}));
    // Only the three writes at valid positions notify, the zero overwrite included.
    EXPECT_EQ(changes, 3);
    std::int32_t lc = 0, hc = 0, lr = 0, hr = 0;
    s.GetSparseBounds(lc, hc, lr, hr);
    EXPECT_EQ(std::vector<std::int32_t>({lc, hc, lr, hr}), (std::vector<std::int32_t>{1, 5, 2, 9}));
    // The capacity grows by the step.
    EXPECT_EQ(s.GetCapacity(), 2);
    s.SetVal(2, 2, 1);
    // The third triplet overflows the capacity of 2, which grows by the step to 4.
    EXPECT_EQ(s.GetCapacity(), 4);
    EXPECT_EQ(s.GetNrOfTriplets(), 3);
}

TEST(IntMatrix, ModeSwitchesRoundTrip) {
    TIntMatrix m(3, 2);
    Set(m, {{0, 4, 0}, {-2, 0, 0}});
    // Only the nonzero elements become triplets, and the capacity is exactly their count.
    m.ArrayToSparse(0);
    EXPECT_TRUE(m.IsSparse());
    EXPECT_EQ(m.Data(), nullptr);
    EXPECT_EQ(m.GetNrOfColumns(), 3);  // the dense size stays
    EXPECT_EQ(Triplets(m), (std::vector<Triplet>{{1, 2, -2}, {2, 1, 4}}));
    EXPECT_EQ(m.GetCapacity(), 2);
    m.SparseToArray();
    EXPECT_FALSE(m.IsSparse());
    // The dense size follows the highest column and row among the triplets, so the 3 by 2 matrix
    // comes back as 2 by 2.
    EXPECT_EQ(Get(m), (IntRows{{0, 4}, {-2, 0}}));  // highest column and row
    TIntMatrix empty(5);
    empty.SparseToArray();
    EXPECT_EQ(Get(empty), (IntRows{{0}}));
    TIntMatrix huge(1);
    huge.SetVal(kMax, kMax, 1);
    // A failed conversion leaves the matrix in sparse mode.
    EXPECT_THROW_MSG(huge.SparseToArray(), EKROMatrixError, "not enough memory on heap");
    EXPECT_TRUE(huge.IsSparse());
}

TEST(IntMatrix, SparseReadsAsDenseAndRefusesOtherChanges) {
    TIntMatrix s(4);
    s.SetVal(2, 1, 5);
    s.SetVal(1, 2, -3);
    // The sum is 5 + -3 over bounds past the highest position; the trace is 0 because no triplet
    // lies on the diagonal.
    EXPECT_EQ(s.Sum(1, 1, 9, 9), 2);
    EXPECT_EQ(s.Trace(), 0);
    std::int32_t mn = 0, mx = 0;
    s.MinMax(1, 1, 2, 2, mn, mx);
    EXPECT_EQ(mn, -3);
    EXPECT_EQ(mx, 5);
    TIntVector v(2);
    s.CopyRowToVec(&v, 1, 1, 2);
    EXPECT_EQ(v.GetVal(2), 5);
    TIntMatrix d(2, 2), c(2, 2);
    d.Clone(&s);
    EXPECT_EQ(Get(d), (IntRows{{0, 5}, {-3, 0}}));
    EXPECT_TRUE(d.Add(&s));
    EXPECT_TRUE(s.Multiply(&d, &c));
    // s × d = [[0,5],[-3,0]] × [[0,10],[-6,0]], so c(1,1) = 5 × -6 = -30 and c(2,2) = -3 × 10 =
    // -30.
    EXPECT_EQ(Get(c), (IntRows{{-30, 0}, {0, -30}}));
    const std::string msg = "operation needs a dense matrix";
    const std::pair<const char*, std::function<void()>> refused[] = {
        {"Resize", [&] { s.Resize(3, 3); }},
        {"Transpose", [&] { s.Transpose(); }},
        {"Fill", [&] { s.Fill(1); }},
        {"SMult", [&] { s.SMult(2); }},
        {"Add", [&] { s.Add(&d); }},
        {"Subtract", [&] { s.Subtract(&d); }},
        {"Clone", [&] { s.Clone(&d); }},
        {"CopyFrom", [&] { s.CopyFrom(&d, 1, 1, 1, 1, 1, 1); }},
        {"SortRows", [&] { s.SortRows(1, true, 1, 1, 2, 2); }},
        {"SortCols", [&] { s.SortCols(1, true, 1, 1, 2, 2); }},
        {"Multiply into it", [&] { d.Multiply(&d, &s); }},
    };
    for (const auto& [what, op] : refused) {
        SCOPED_TRACE(what);
        EXPECT_THROW_MSG(op(), EKROMatrixError, msg);
    }
    // None of the refused operations changed the triplets.
    EXPECT_EQ(Triplets(s), (std::vector<Triplet>{{1, 2, -3}, {2, 1, 5}}));
}
