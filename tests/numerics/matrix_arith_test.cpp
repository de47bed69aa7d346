// TMatrix: construction, access, resizing, element-wise arithmetic, product,
// transposition and copies.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "kro/numerics/Matrix.h"
#include "matrix_test_util.h"
#include "support/ThrowMsg.h"

using kro::Matrix::EKROMatrixError;
using kro::Matrix::TMatrix;
using kro::Vector::TVector;
using matrix_test::GetRows;
using matrix_test::Rows;
using matrix_test::SetRows;

namespace {

// Reference product by the definition C(c, r) = sum_k A(k, r) B(c, k).
Rows NaiveProduct(const TMatrix& a, const TMatrix& b) {
    // The reference has a.GetNrOfRows() rows of b.GetNrOfColumns() values, indexed from 0, while
    // GetVal and SetVal take the column first and the row second, both counted from 1.
    Rows out(static_cast<std::size_t>(a.GetNrOfRows()),
             std::vector<double>(static_cast<std::size_t>(b.GetNrOfColumns())));
    for (std::int32_t r = 1; r <= a.GetNrOfRows(); ++r) {
        for (std::int32_t c = 1; c <= b.GetNrOfColumns(); ++c) {
            // The sum runs in long double so the reference rounds less than the product under
            // test; the 1e-12 tolerance absorbs the rest.
            long double s = 0;
            for (std::int32_t k = 1; k <= a.GetNrOfColumns(); ++k)
                s += a.GetVal(k, r) * b.GetVal(c, k);
            out[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] =
                static_cast<double>(s);
        }
    }
    return out;
}

// A fixed seed gives every run the same values, each drawn from [-1, 1).
void FillRandom(TMatrix& m, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    for (std::int32_t r = 1; r <= m.GetNrOfRows(); ++r) {
        for (std::int32_t c = 1; c <= m.GetNrOfColumns(); ++c) m.SetVal(c, r, u(rng));
    }
}

// ASSERT_EQ returns from this helper on the first size mismatch, so the element loop never indexes
// past a shorter row; a failing element reports its row and column counted from 0.
void ExpectNear(const Rows& a, const Rows& b, double tol) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t r = 0; r < a.size(); ++r) {
        ASSERT_EQ(a[r].size(), b[r].size());
        for (std::size_t c = 0; c < a[r].size(); ++c)
            EXPECT_NEAR(a[r][c], b[r][c], tol) << r << "," << c;
    }
}

}  // namespace

// The constructor takes columns first: TMatrix(3, 2) has 3 columns and 2 rows, so a zero or
// negative count in either place is rejected.
TEST(MatrixConstruct, ErrorsCarryTheirMessages) {
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    EXPECT_THROW_MSG(TMatrix(0, 3), EKROMatrixError, "array dimensions zero or negative");
    EXPECT_THROW_MSG(TMatrix(3, -1), EKROMatrixError, "array dimensions zero or negative");
    // columns x rows overflows 32 bits and exceeds any address space
    EXPECT_THROW_MSG(TMatrix(big, big), EKROMatrixError, "not enough memory on heap");
    TMatrix m(3, 2);
    EXPECT_EQ(m.GetNrOfColumns(), 3);
    EXPECT_EQ(m.GetNrOfRows(), 2);
    // A new matrix holds zeros.
    EXPECT_EQ(GetRows(m), (Rows{{0, 0, 0}, {0, 0, 0}}));
    // Precision slot 1 starts at 15 and slot 2 at -1.
    EXPECT_EQ(m.GetFPrecis(1), 15);
    EXPECT_EQ(m.GetFPrecis(2), -1);
}

// Data() stores row after row, so element (column c, row r) of a 3-column matrix sits at index (r
// - 1) * 3 + c - 1: (3, 1) gives 2 and (1, 2) gives 3.
TEST(MatrixAccess, ColumnFirstLayoutRowAfterRowAndSilentOutsideAccess) {
    TMatrix m(3, 2);
    int changes = 0;
    m.OnChange = [&](kro::platform::TObject* s) {
        EXPECT_EQ(s, &m);
        ++changes;
    };
    m.SetVal(3, 1, 5);
    m.SetVal(1, 2, 7);
    m.SetVal(4, 1, 9);
    m.SetVal(1, 3, 9);
    m.SetVal(0, 1, 9);
    // The three writes outside columns 1..3 and rows 1..2 store nothing and fire no OnChange, so
    // only the first two count.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(m.Data()[2], 5);  // column 3 of row 1
    EXPECT_EQ(m.Data()[3], 7);  // column 1 of row 2
    // Reads outside the matrix yield 0.
    EXPECT_EQ(m.GetVal(4, 1), 0);
    EXPECT_EQ(m.GetVal(1, 0), 0);
    EXPECT_EQ(m.Elem(3, 1), 5);
}

TEST(MatrixAccess, FPrecisClampsAndSelectsBySlot) {
    TMatrix m(1, 1);
    m.SetFPrecis(1, 40);
    m.SetFPrecis(2, -5);
    // A precision above 25 is stored as 25.
    EXPECT_EQ(m.GetFPrecis(1), 25);
    // Slot 0 reads the same value as slot 1, and an unknown slot such as 7 reads -1.
    EXPECT_EQ(m.GetFPrecis(0), 25);
    EXPECT_EQ(m.GetFPrecis(7), -1);
    m.SetFPrecis(3, 4);
    // A write to slot 3 is read back through slot 2.
    EXPECT_EQ(m.GetFPrecis(2), 4);
}

TEST(MatrixResize, KeepsTheTopLeftBlock) {
    TMatrix m(1, 1);
    // SetRows reshapes the 1 x 1 matrix to 3 columns and 2 rows.
    SetRows(m, {{1, 2, 3}, {4, 5, 6}});
    int changes = 0;
    m.OnChange = [&](kro::platform::TObject*) { ++changes; };
    // Resizing to the current shape succeeds without notifying.
    EXPECT_TRUE(m.Resize(3, 2));
    EXPECT_EQ(changes, 0);
    // A zero dimension fails and fires no OnChange, since the count is still 1 after the next
    // resize.
    EXPECT_FALSE(m.Resize(0, 2));
    // Going to 2 columns and 3 rows keeps the overlapping top-left 2 x 2 block, drops column 3 and
    // fills the new row 3 with zeros.
    EXPECT_TRUE(m.Resize(2, 3));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(GetRows(m), (Rows{{1, 2}, {4, 5}, {0, 0}}));
}

TEST(MatrixResize, FailingForMemoryKeepsTheMatrixAndStillNotifies) {
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    TMatrix m(1, 1);
    SetRows(m, {{1, 2}, {3, 4}});
    int changes = 0;
    m.OnChange = [&](kro::platform::TObject*) { ++changes; };
    // The failed allocation returns false yet fires OnChange once, and the old 2 x 2 contents
    // survive.
    EXPECT_FALSE(m.Resize(big, big));  // beyond any address space
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(GetRows(m), (Rows{{1, 2}, {3, 4}}));
}

TEST(MatrixArith, AddSubtractAndScaleNeedEqualShapes) {
    TMatrix a(1, 1), b(1, 1), wrong(2, 3);
    SetRows(a, {{1, 2}, {3, 4}});
    SetRows(b, {{10, 20}, {30, 40}});
    EXPECT_TRUE(a.Add(&b));
    EXPECT_EQ(GetRows(a), (Rows{{11, 22}, {33, 44}}));
    EXPECT_TRUE(a.Subtract(&b));
    // A shape mismatch or a null operand returns false and leaves a untouched, so after the add
    // and the subtract a is back where it started.
    EXPECT_FALSE(a.Add(&wrong));
    EXPECT_FALSE(a.Subtract(nullptr));
    EXPECT_EQ(GetRows(a), (Rows{{1, 2}, {3, 4}}));
    a.SMult(2);
    EXPECT_EQ(GetRows(a), (Rows{{2, 4}, {6, 8}}));
    a.Fill(-1);
    EXPECT_EQ(GetRows(a), (Rows{{-1, -1}, {-1, -1}}));
    // Trace sums the diagonal: two entries of -1 give -2.
    EXPECT_EQ(a.Trace(), -2);
    // wrong holds only the zeros from construction, so its trace is 0 even though it is not
    // square.
    EXPECT_EQ(wrong.Trace(), 0);
}

TEST(MatrixMultiply, MatchesTheDefinitionOverShapesThatCrossTheBlocks) {
    // Shapes around the register tile and cache block edges.
    const std::int32_t shapes[][3] = {
        {1, 1, 1}, {3, 5, 2}, {7, 9, 13}, {97, 5, 301}, {130, 257, 66}};
    // Each triple is the rows of A, the columns of A (equal to the rows of B), and the columns of
    // B.
    for (const auto& s : shapes) {
        SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1] << "x" << s[2]);
        TMatrix a(s[1], s[0]);  // s[0] rows, s[1] columns
        // b has s[1] rows to match a's s[1] columns; c takes a's rows and b's columns.
        TMatrix b(s[2], s[1]);
        TMatrix c(s[2], s[0]);
        FillRandom(a, 1);
        FillRandom(b, 2);
        c.Fill(99);  // stale contents must not leak into the product
        ASSERT_TRUE(a.Multiply(&b, &c));
        ExpectNear(GetRows(c), NaiveProduct(a, b), 1e-12);
    }
}

TEST(MatrixMultiply, RejectsMismatchesAndNotifiesPerElementOfTheProduct) {
    // a is 2 columns by 3 rows and b is 4 by 2, so their product is 4 by 3; wrongB has 3 rows
    // where a has 2 columns, and wrongC has 3 columns where the product has 4.
    TMatrix a(2, 3), b(4, 2), c(4, 3), wrongC(3, 3), wrongB(4, 3);
    EXPECT_FALSE(a.Multiply(&wrongB, &c));
    EXPECT_FALSE(a.Multiply(&b, &wrongC));
    EXPECT_FALSE(a.Multiply(nullptr, &c));
    EXPECT_FALSE(a.Multiply(&b, nullptr));
    int aChanges = 0, cChanges = 0;
    a.OnChange = [&](kro::platform::TObject*) { ++aChanges; };
    c.OnChange = [&](kro::platform::TObject*) { ++cChanges; };
    EXPECT_TRUE(a.Multiply(&b, &c));
    // Besides one OnChange per product element on c, the call fires one OnChange on a, the left
    // factor.
    EXPECT_EQ(aChanges, 1);
    EXPECT_EQ(cChanges, 4 * 3);  // one per element of the 4 x 3 product
}

// The output may alias either factor or both. Row 1 of a x b is 1*5+2*7 = 19 and 1*6+2*8 = 22; a x
// a starts with 1*1+2*3 = 7.
TEST(MatrixMultiply, OutputMaySelfOrTheOtherFactor) {
    TMatrix a(1, 1), b(1, 1), expected(2, 2);
    SetRows(a, {{1, 2}, {3, 4}});
    SetRows(b, {{5, 6}, {7, 8}});
    const Rows ab = {{19, 22}, {43, 50}};
    ASSERT_TRUE(a.Multiply(&b, &a));  // a := a x b
    EXPECT_EQ(GetRows(a), ab);
    // a is reset because the previous call overwrote it with a x b.
    SetRows(a, {{1, 2}, {3, 4}});
    ASSERT_TRUE(a.Multiply(&b, &b));  // b := a x b
    EXPECT_EQ(GetRows(b), ab);
    SetRows(a, {{1, 2}, {3, 4}});
    ASSERT_TRUE(a.Multiply(&a, &a));  // a := a x a
    EXPECT_EQ(GetRows(a), (Rows{{7, 10}, {15, 22}}));
}

TEST(MatrixTranspose, SwapsShapeAndElements) {
    TMatrix m(1, 1);
    SetRows(m, {{1, 2, 3}, {4, 5, 6}});
    // The 2 x 3 rows become 3 x 2, with row i of the result equal to column i of the input.
    EXPECT_TRUE(m.Transpose());
    EXPECT_EQ(GetRows(m), (Rows{{1, 4}, {2, 5}, {3, 6}}));
    TMatrix big(70, 45);
    FillRandom(big, 3);
    const Rows before = GetRows(big);
    big.Transpose();
    ASSERT_EQ(big.GetNrOfColumns(), 45);
    // After the transpose, column r, row c holds the old row r, column c, so r runs over the 45
    // old rows.
    for (std::int32_t r = 1; r <= 45; ++r) {
        for (std::int32_t c = 1; c <= 70; ++c) {
            EXPECT_EQ(big.GetVal(r, c),
                      before[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]);
        }
    }
}

TEST(MatrixCopy, CloneFiresPerElement) {
    TMatrix src(1, 1), dst(1, 1);
    SetRows(src, {{1, 2}, {3, 4}, {5, 6}});
    int changes = 0;
    dst.OnChange = [&](kro::platform::TObject*) { ++changes; };
    // Clone resizes dst to 2 columns and 3 rows with one OnChange, then fires one more for each of
    // the six elements it writes.
    dst.Clone(&src);
    EXPECT_EQ(GetRows(dst), GetRows(src));
    EXPECT_EQ(changes, 1 /*resize*/ + 6);
    // A null source leaves dst with its current shape.
    dst.Clone(nullptr);
    EXPECT_EQ(dst.GetNrOfRows(), 3);
}

TEST(MatrixCopy, CopyFromClampsTheSourceAndDropsOutsideTargets) {
    TMatrix src(1, 1), dst(3, 3);
    SetRows(src, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // (3,3)..(2,0) is clamped to columns 2..3, rows 1..3; lands at (2, 2).
    dst.CopyFrom(&src, 3, 3, 2, 0, 2, 2);
    // The arguments are the source, one corner as column and row, the opposite corner, and the
    // target column and row of the block's top-left. Source rows 1 and 2 land on target rows 2 and
    // 3; source row 3 would fall on row 4, outside, and is dropped.
    EXPECT_EQ(GetRows(dst), (Rows{{0, 0, 0}, {0, 2, 3}, {0, 5, 6}}));
    dst.Fill(0);
    dst.CopyFrom(&src, 1, 1, 3, 3, -1, 0);  // only column 3 of rows 2..3 fits
    // Source (3, 2) = 6 lands at (1, 1) and source (3, 3) = 9 lands at (1, 2).
    EXPECT_EQ(GetRows(dst), (Rows{{6, 0, 0}, {9, 0, 0}, {0, 0, 0}}));
}

TEST(MatrixCopy, CopyFromItselfWithOverlapMatchesACopyFromADistinctMatrix) {
    const Rows start = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    const std::int32_t targets[][2] = {{2, 2}, {1, 1}, {0, 0}, {2, 1}};
    for (const auto& t : targets) {
        SCOPED_TRACE(testing::Message() << t[0] << "," << t[1]);
        TMatrix self(1, 1), viaOther(1, 1), other(1, 1);
        SetRows(self, start);
        SetRows(viaOther, start);
        SetRows(other, start);
        viaOther.CopyFrom(&other, 1, 1, 3, 2, t[0], t[1]);
        // The same 3-column, 2-row block is copied out of an untouched twin to give the expected
        // result, so every overlap direction (down-right, none, up-left, right only) must act as
        // if the source were read before any write.
        self.CopyFrom(&self, 1, 1, 3, 2, t[0], t[1]);
        EXPECT_EQ(GetRows(self), GetRows(viaOther));
    }
}

TEST(MatrixCopy, VectorCopiesClampAndFit) {
    TMatrix m(1, 1);
    SetRows(m, {{1, 2, 3}, {4, 5, 6}});
    TVector v(2);
    v.Fill(9);
    m.CopyRowToVec(&v, 5, 3, 0);  // row clamped to 2, columns 1..3 shortened to 2
    // v keeps its length of 2 and receives 4 and 5 from row 2.
    EXPECT_EQ(v.GetVal(1), 4);
    EXPECT_EQ(v.GetVal(2), 5);
    TVector w(4);
    w.Fill(9);
    // Column 3, rows 1 to 2, goes into w; the remaining elements come out 0 rather than 9, so the
    // vector is cleared first.
    m.CopyColToVec(&w, 3, 1, 2);
    EXPECT_EQ(std::vector<double>(w.Data(), w.Data() + 4), (std::vector<double>{3, 6, 0, 0}));
    m.CopyFromVec(&w, 4, 1, 1, 2);  // elements 1..4 down column 1 from row 2: one fits
    // Only w's first element, 3, fits, replacing the 4 at column 1, row 2.
    EXPECT_EQ(GetRows(m), (Rows{{1, 2, 3}, {3, 5, 6}}));
    // Calls with a null vector only have to return.
    m.CopyRowToVec(nullptr, 1, 1, 1);
    m.CopyFromVec(nullptr, 1, 1, 1, 1);
}
