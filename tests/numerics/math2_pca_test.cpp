// CalcPrincComp: principal components as sorted fractions of the variance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "kro/numerics/Math1.h"
#include "kro/numerics/Math2.h"
#include "numerics/Math2_eigen.h"

using kro::Math2::CalcPrincComp;
using kro::Math2::GetEigenResult;
using kro::Math2::GetEigenSize;
using kro::Matrix::TMatrix;

TEST(Math2Pca, PointsOnALineHaveOneComponent) {
    TMatrix data(2, 5);
    for (std::int32_t r = 1; r <= 5; ++r) {
        data.SetVal(1, r, r);
        data.SetVal(2, r, 3 - 2 * r);
    }
    ASSERT_TRUE(CalcPrincComp(&data, 1, 2, 1, 5, 1));
    ASSERT_EQ(GetEigenSize(), 2);
    EXPECT_NEAR(GetEigenResult(1, 0), 1.0, 1e-15);
    EXPECT_NEAR(GetEigenResult(2, 0), 0.0, 1e-15);
    // The direction of the line, (1, -2) / sqrt 5, up to its sign.
    const double s = GetEigenResult(1, 1) > 0 ? 1 : -1;
    EXPECT_NEAR(s * GetEigenResult(1, 1), 1 / std::sqrt(5.0), 1e-15);
    EXPECT_NEAR(s * GetEigenResult(1, 2), -2 / std::sqrt(5.0), 1e-15);
}

// Scores: the centred (mode 2: standardised) observations on each stored
// eigenvector. Points on a line have all their spread on the first
// component: their scores there are their distances along the line.
TEST(Math2Pca, ScoresAreProjectionsOnTheComponents) {
    // The constant column is 0.1, whose sum over seven rows does not divide
    // back to 0.1: it must count as constant all the same.
    TMatrix data(3, 7);
    for (std::int32_t r = 1; r <= 7; ++r) {
        data.SetVal(1, r, r);
        data.SetVal(2, r, 3 - 2 * r);
        data.SetVal(3, r, 0.1);  // constant: no part in standardised scores
    }
    for (std::int32_t mode : {1, 2}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(CalcPrincComp(&data, 1, 3, 1, 7, mode));
        TMatrix scores(1, 1);
        ASSERT_TRUE(kro::Math2::CalcPrincCompScores(&data, 3, 1, 7, 1, mode, &scores));
        ASSERT_EQ(scores.GetNrOfColumns(), 3);
        ASSERT_EQ(scores.GetNrOfRows(), 7);
        // Each observation's step along the line: sqrt 5 per row (mode 1),
        // sqrt 2 / sd per row with both columns standardised (mode 2).
        const double step = mode == 1 ? std::sqrt(5.0) : std::sqrt(2.0) / std::sqrt(28.0 / 6);
        const double sign = GetEigenResult(1, 1) > 0 ? 1 : -1;
        for (std::int32_t r = 1; r <= 7; ++r) {
            EXPECT_NEAR(sign * scores.GetVal(1, r), (r - 4) * step, 1e-12);
            EXPECT_NEAR(scores.GetVal(2, r), 0.0, 1e-12);
            EXPECT_NEAR(scores.GetVal(3, r), 0.0, 1e-12);
        }
    }
    TMatrix scores(1, 1);
    EXPECT_FALSE(
        kro::Math2::CalcPrincCompScores(&data, 1, 2, 1, 5, 1, &scores));  // 2 of 3 variables
    EXPECT_FALSE(kro::Math2::CalcPrincCompScores(&data, 1, 3, 1, 5, 0, &scores));  // mode
    EXPECT_FALSE(kro::Math2::CalcPrincCompScores(&data, 1, 3, 2, 2, 1, &scores));  // one row
    EXPECT_EQ(scores.GetNrOfColumns(), 1);
}

TEST(Math2Pca, ComponentsComeLargestFirstWithTheirVectors) {
    // Three uncorrelated columns with variances in the ratio 1 : 9 : 4.
    const double u[3][4] = {{1, -1, 1, -1}, {1, 1, -1, -1}, {1, -1, -1, 1}};
    const double scale[3] = {1, 3, 2};
    TMatrix data(3, 4);
    for (std::int32_t c = 1; c <= 3; ++c)
        for (std::int32_t r = 1; r <= 4; ++r) data.SetVal(c, r, scale[c - 1] * u[c - 1][r - 1]);
    for (std::int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(CalcPrincComp(&data, 1, 3, 1, 4, mode));
        const double want[3] = {9.0 / 14, 4.0 / 14, 1.0 / 14};
        const std::int32_t column[3] = {2, 3, 1};
        for (std::int32_t k = 1; k <= 3; ++k) {
            EXPECT_NEAR(GetEigenResult(k, 0), want[k - 1], 1e-15);
            for (std::int32_t j = 1; j <= 3; ++j)
                EXPECT_EQ(std::fabs(GetEigenResult(k, j)), j == column[k - 1] ? 1.0 : 0.0);
        }
    }
    // Correlations: three equal shares.
    ASSERT_TRUE(CalcPrincComp(&data, 3, 1, 4, 1, 2));
    for (std::int32_t k = 1; k <= 3; ++k) EXPECT_NEAR(GetEigenResult(k, 0), 1.0 / 3, 1e-15);
}

TEST(Math2Pca, SelectionSortLeavesNonPositiveValuesBehind) {
    std::vector<double> values = {-1, 2, -3, 5, 0};
    std::vector<double> vT(25);
    for (std::size_t k = 0; k < 5; ++k) vT[k * 5] = values[k];  // each row tagged by its value
    kro::math2_detail::SortComponents(values, vT, 5);
    EXPECT_EQ(values, (std::vector<double>{5, 2, -3, -1, 0}));
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(vT[k * 5], values[k]);
    // Ties: the first of equal values comes first.
    std::vector<double> tied = {1, 3, 3};
    std::vector<double> tags = {1, 0, 0, 2, 0, 0, 3, 0, 0};
    kro::math2_detail::SortComponents(tied, tags, 3);
    EXPECT_EQ(tags[0], 2.0);
    EXPECT_EQ(tags[3], 3.0);
}

TEST(Math2Pca, FailsWhenCovarianceFails) {
    TMatrix data(3, 4);
    EXPECT_FALSE(CalcPrincComp(nullptr, 1, 3, 1, 4, 1));
    EXPECT_FALSE(CalcPrincComp(&data, 1, 3, 2, 2, 1));
    // All zeros: the total is 0 and the values stay 0.
    ASSERT_TRUE(CalcPrincComp(&data, 1, 3, 1, 4, 1));
    for (std::int32_t k = 1; k <= 3; ++k) EXPECT_EQ(GetEigenResult(k, 0), 0.0);
}
