// TMatrix: statistics over rectangles, standardisation, histograms and
// distance matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "kro/numerics/Matrix.h"
#include "matrix_test_util.h"

using kro::Matrix::TMatrix;
using kro::Vector::TIntVector;
using kro::Vector::TVector;
using matrix_test::GetRows;
using matrix_test::Rows;
using matrix_test::SetRows;

TEST(MatrixStats, RectanglesAreClampedAndOrdered) {
    TMatrix m(1, 1);
    SetRows(m, {{1, 2, 3}, {4, 5, 6}, {7, 8, 12}});
    double mn = 0, mx = 0, mean = 0, var = 0;
    m.MinMax(3, 3, 2, 2, mn, mx);  // columns 2..3, rows 2..3
    EXPECT_EQ(mn, 5);
    EXPECT_EQ(mx, 12);
    TMatrix odd(1, 1);  // NaNs take no part; no number at all: the start values
    SetRows(odd, {{std::nan(""), 1.75e308}, {std::nan(""), std::nan("")}});
    odd.MinMax(1, 1, 2, 2, mn, mx);
    EXPECT_EQ(mn, 1.75e308);
    EXPECT_EQ(mx, 1.75e308);
    odd.MinMax(1, 1, 1, 2, mn, mx);
    EXPECT_EQ(mn, 1.7e308);
    EXPECT_EQ(mx, -1.7e308);
    EXPECT_EQ(m.Sum(0, 0, 99, 99), 48);
    EXPECT_EQ(m.Sum(2, 1, 2, 3), 15);
    m.MeanVar(1, 1, 2, 1, mean, var);  // a 2 x 1 rectangle
    EXPECT_EQ(mean, 1.5);
    EXPECT_EQ(var, 1.0);
    m.MeanVar(1, 1, 1, 3, mean, var);  // column 1: 1, 4, 7
    EXPECT_EQ(mean, 4);
    EXPECT_DOUBLE_EQ(var, 9);
    double q1 = 0, q2 = 0, q3 = 0;
    ASSERT_TRUE(m.Quartiles(1, 1, 3, 3, q1, q2, q3));  // 1..8, 12
    EXPECT_EQ(q1, 3);
    EXPECT_EQ(q2, 5);
    EXPECT_EQ(q3, 7);
    double skew = 1, kurt = 1;
    TMatrix flat(2, 2);
    flat.Fill(0.1);
    flat.SkewKurt(1, 1, 2, 2, skew, kurt);
    EXPECT_EQ(skew, 0);
    EXPECT_EQ(kurt, 0);
    m.SkewKurt(1, 1, 1, 3, skew, kurt);  // symmetric column
    EXPECT_NEAR(skew, 0, 1e-15);
    EXPECT_NEAR(kurt, -1.5, 1e-12);
}

TEST(MatrixStandardize, ColumnsGetMeanZeroAndDeviationOne) {
    TMatrix m(1, 1);
    SetRows(m, {{1, 10, 0.3, 5}, {2, 20, 0.3, 7}, {3, 60, 0.3, 5}});
    TVector means(4), devs(4);
    int changes = 0;
    m.OnChange = [&](kro::platform::TObject*) { ++changes; };
    m.StandardizeColumns(&means, &devs);
    EXPECT_EQ(changes, 1);
    const double expectedMean[] = {2, 30, 0.3, 17.0 / 3};
    const double expectedDev[] = {1, std::sqrt(700.0), 0, std::sqrt(4.0 / 3)};
    for (std::int32_t c = 1; c <= 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_DOUBLE_EQ(means.GetVal(c), expectedMean[c - 1]);
        EXPECT_DOUBLE_EQ(devs.GetVal(c), expectedDev[c - 1]);
        if (c == 3) continue;
        double mean = 1, var = 0;
        m.MeanVar(c, 1, c, 3, mean, var);
        EXPECT_NEAR(mean, 0, 1e-15);
        EXPECT_NEAR(var, 1, 1e-14);
    }
    // The constant column of 0.3 stays as it was: the one-pass variance
    // rounds to a tiny nonzero value and used to turn it into zeros.
    for (std::int32_t r = 1; r <= 3; ++r) EXPECT_EQ(m.GetVal(3, r), 0.3);
    EXPECT_EQ(devs.GetVal(3), 0.0);
}

TEST(MatrixStandardize, ShortLinesHaveDeviationOneAndConstantLinesStay) {
    // Fewer than three values: the variance convention gives 1, so a line is
    // centred on its mean and reports 1. A constant line of any length stays
    // as it is and reports 0, so value = standardised * deviation + mean.
    TMatrix m(1, 1);
    SetRows(m, {{1, 4}, {5, 5}});
    TVector means(2), devs(2);
    m.StandardizeRows(&means, &devs);
    EXPECT_EQ(GetRows(m), (Rows{{-1.5, 1.5}, {5, 5}}));
    EXPECT_EQ(means.GetVal(1), 2.5);
    EXPECT_EQ(means.GetVal(2), 5);
    EXPECT_EQ(devs.GetVal(1), 1);
    EXPECT_EQ(devs.GetVal(2), 0);
    TMatrix col(1, 1);
    SetRows(col, {{0.3}, {0.3}});
    col.StandardizeColumns(&means, &devs);
    EXPECT_EQ(GetRows(col), (Rows{{0.3}, {0.3}}));
    EXPECT_EQ(means.GetVal(1), 0.3);
    EXPECT_EQ(devs.GetVal(1), 0);
    SetRows(m, {{0.1, 0.1, 0.1}});
    m.StandardizeRows(nullptr, &devs);
    EXPECT_EQ(GetRows(m), (Rows{{0.1, 0.1, 0.1}}));
    EXPECT_EQ(devs.GetVal(1), 0.0);
    // A longer row is scaled by its deviation (sample variance 4 here); a
    // row holding a NaN has no deviation and is left alone.
    SetRows(m, {{1, 3, 5}, {1, NAN, 3}});
    m.StandardizeRows(&means, &devs);
    const Rows got = GetRows(m);
    EXPECT_EQ(got[0], (std::vector<double>{-1, 0, 1}));
    EXPECT_EQ(devs.GetVal(1), 2);
    EXPECT_EQ(got[1][0], 1);
    EXPECT_TRUE(std::isnan(devs.GetVal(2)));
}

TEST(MatrixHistogram, CountsColumnsThenRowsWithoutClamping) {
    TMatrix m(1, 1);
    SetRows(m, {{-1, 0.5}, {9.5, 11}});
    TIntVector h(1);
    std::int32_t under = 0, over = 0, maxCount = 0;
    // the rectangle reaches one row beyond the matrix: two zeros are counted
    ASSERT_TRUE(m.Histogram(1, 1, 2, 3, 0, 10, 1, &h, under, over, maxCount));
    EXPECT_EQ(h.GetNrOfElements(), 10);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(h.GetVal(1), 3);
    EXPECT_EQ(h.GetVal(10), 1);
    EXPECT_EQ(maxCount, 3);
    ASSERT_TRUE(m.Histogram(2, 1, 1, 2, 0, 10, 1, &h, under, over, maxCount));  // reversed
    EXPECT_EQ(h.Sum(1, 10) + under + over, 0);
    EXPECT_FALSE(m.Histogram(1, 1, 2, 2, 0, 10, 0.001, &h, under, over, maxCount));
}

TEST(MatrixDistances, ThreePointsInEveryMode) {
    TMatrix pts(1, 1);
    SetRows(pts, {{0, 0}, {3, 4}, {1, 1}});
    struct Case {
        kro::Matrix::TDistMode mode;
        double d12, d13, d23;
    };
    const Case cases[] = {
        {kro::Matrix::dmEuclid, 5, std::sqrt(2.0), std::sqrt(13.0)},
        {kro::Matrix::dmEuclidSqr, 25, 2, 13},
        {kro::Matrix::dmManhattan, 7, 2, 5},
        // s11 = 0, s22 = 25, s33 = 2, s23 = 7
        {kro::Matrix::dmJaccard, 0, 0, 7.0 / (25 + 2 - 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        TMatrix d(3, 3);
        d.Fill(9);
        ASSERT_EQ(pts.CalcDistMat(c.mode, &d), 0);
        const Rows want = {{0, c.d12, c.d13}, {c.d12, 0, c.d23}, {c.d13, c.d23, 0}};
        const Rows got = GetRows(d);
        for (std::size_t r = 0; r < 3; ++r) {
            for (std::size_t k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(got[r][k], want[r][k]);
        }
    }
}

TEST(MatrixDistances, ShapeErrorsAndWritingOverItself) {
    TMatrix pts(2, 3), notSquare(3, 2), wrongSize(2, 2);
    EXPECT_EQ(pts.CalcDistMat(kro::Matrix::dmEuclid, &notSquare), -1);
    EXPECT_EQ(pts.CalcDistMat(kro::Matrix::dmEuclid, &wrongSize), -2);
    EXPECT_EQ(pts.CalcDistMat(kro::Matrix::dmEuclid, nullptr), -1);

    // A square matrix may receive its own distance matrix.
    TMatrix self(1, 1), other(1, 1), d(3, 3);
    const Rows rows = {{0, 3, 1}, {4, 0, 2}, {1, 1, 1}};
    SetRows(self, rows);
    SetRows(other, rows);
    ASSERT_EQ(other.CalcDistMat(kro::Matrix::dmEuclid, &d), 0);
    ASSERT_EQ(self.CalcDistMat(kro::Matrix::dmEuclid, &self), 0);
    EXPECT_EQ(GetRows(self), GetRows(d));

    // Two all-zero rows have a similarity of 0, not 0/0.
    TMatrix zeros(2, 2), dz(2, 2);
    ASSERT_EQ(zeros.CalcDistMat(kro::Matrix::dmJaccard, &dz), 0);
    EXPECT_EQ(dz.GetVal(1, 2), 0.0);
}
