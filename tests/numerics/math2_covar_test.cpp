// CalcCovar: scatter, covariance and correlation matrices of data columns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "kro/numerics/Math1.h"
#include "kro/numerics/Math2.h"
#include "ref_table.h"

using kro::Math2::CalcCovar;
using kro::Matrix::TMatrix;

namespace {

// Builds a matrix with one column per value and one row per reference row, taking the column count
// from the first row.
std::unique_ptr<TMatrix> FromRows(const kro_test::RefRows& rows) {
    auto m = std::make_unique<TMatrix>(static_cast<std::int32_t>(rows[0].size()),
                                       static_cast<std::int32_t>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            m->SetVal(static_cast<std::int32_t>(c + 1), static_cast<std::int32_t>(r + 1),
                      rows[r][c]);
    return m;
}

// Each element within 1e-9 of the scale of its row and column (the data's
// fourth column lies at 1e8 with deviations of 1e-3).
void ExpectMatches(const TMatrix& got, const kro_test::RefRows& want) {
    const std::size_t m = want.size();
    for (std::size_t a = 0; a < m; ++a) {
        for (std::size_t b = 0; b < m; ++b) {
            // The tolerance scales with the geometric mean of the two diagonal entries, and 1e-300
            // keeps it positive; for the constant column both are 0, so its entries must be
            // practically exactly zero.
            const double scale = std::sqrt(std::fabs(want[a][a] * want[b][b]));
            EXPECT_NEAR(
                got.GetVal(static_cast<std::int32_t>(b + 1), static_cast<std::int32_t>(a + 1)),
                want[a][b], 1e-9 * scale + 1e-300)
                << "at (" << b + 1 << ", " << a + 1 << ")";
        }
    }
}

}  // namespace

TEST(Math2Covar, ModesMatchNumpyWithAConstantColumn) {
    const auto ref = kro_test::ReadRefTable("covar.txt");
    ASSERT_EQ(ref.count("data"), 1u);
    const auto owner = FromRows(ref.at("data"));
    const TMatrix& data = *owner;
    struct Case {
        std::int32_t mode;
        const char* table;
    };
    for (const Case& c : {Case{0, "scatter"}, Case{1, "cov"}, Case{2, "corr"}}) {
        SCOPED_TRACE(c.table);
        TMatrix result(4, 4);
        // Columns 1..4 and rows 1..7 of the data; mode 0 asks for the scatter matrix, 1 for the
        // covariance, 2 for the correlation.
        ASSERT_TRUE(CalcCovar(&data, &result, 1, 4, 1, 7, c.mode));
        ExpectMatches(result, ref.at(c.table));
        if (c.mode > 0) {
            // The constant column: variance and correlations exactly 0, even
            // with itself (numpy leaves 2e-34 and NaN).
            for (std::int32_t k = 1; k <= 4; ++k) {
                EXPECT_EQ(result.GetVal(3, k), 0.0);
                EXPECT_EQ(result.GetVal(k, 3), 0.0);
            }
        }
    }
    // Other modes fill zeros.
    TMatrix result(4, 4);
    result.Fill(7);
    ASSERT_TRUE(CalcCovar(&data, &result, 1, 4, 1, 7, 3));
    for (std::int32_t k = 1; k <= 16; ++k)
        EXPECT_EQ(result.GetVal((k - 1) % 4 + 1, (k - 1) / 4 + 1), 0.0);
}

TEST(Math2Covar, RangesAreClampedAndOrdered) {
    const auto ref = kro_test::ReadRefTable("covar.txt");
    ASSERT_EQ(ref.count("data"), 1u);
    const auto owner = FromRows(ref.at("data"));
    const TMatrix& data = *owner;
    // Columns 9..2 are 2..4, rows 6..2 are 2..6.
    TMatrix result(5, 5);
    result.Fill(-1);
    // Reversed bounds are swapped and column 9 is clamped to the last data column, so 3 variables
    // over 5 observations fill only the top-left 3 x 3 of the 5 x 5 result.
    ASSERT_TRUE(CalcCovar(&data, &result, 9, 2, 6, 2, 1));
    ExpectMatches(result, ref.at("subcov"));
    EXPECT_EQ(result.GetVal(4, 1), -1.0);  // beyond m x m untouched
    EXPECT_EQ(result.GetVal(1, 4), -1.0);
}

TEST(Math2Covar, SmallExactCases) {
    // Column 1 is 1, 2, 3 and column 2 is 2, 4, 6: variances 1 and 4, covariance 2, and every
    // correlation 1.
    TMatrix data(2, 3);
    for (std::int32_t r = 1; r <= 3; ++r) {
        data.SetVal(1, r, r);
        data.SetVal(2, r, 2 * r);
    }
    TMatrix cov(2, 2), corr(2, 2);
    ASSERT_TRUE(CalcCovar(&data, &cov, 1, 2, 1, 3, 1));
    ASSERT_TRUE(CalcCovar(&data, &corr, 1, 2, 1, 3, 2));
    const double wantCov[2][2] = {{1, 2}, {2, 4}};
    for (std::int32_t a = 1; a <= 2; ++a) {
        for (std::int32_t b = 1; b <= 2; ++b) {
            EXPECT_EQ(cov.GetVal(a, b), wantCov[a - 1][b - 1]);
            EXPECT_EQ(corr.GetVal(a, b), 1.0);
        }
    }
    // Two observations are enough; the result may be the data itself.
    ASSERT_TRUE(CalcCovar(&data, &data, 1, 2, 2, 3, 1));
    EXPECT_EQ(data.GetVal(1, 1), 0.5);
    EXPECT_EQ(data.GetVal(2, 1), 1.0);
    EXPECT_EQ(data.GetVal(2, 2), 2.0);
}

TEST(Math2Covar, NearlyConstantColumnsKeepTheirDigits) {
    // A one-pass variance of three rows of 0.1 is negative (NaN
    // correlations), of 0.3 about 2.8e-17.
    for (double v : {0.1, 0.3}) {
        SCOPED_TRACE(v);
        TMatrix data(2, 3);
        for (std::int32_t r = 1; r <= 3; ++r) {
            data.SetVal(1, r, v);
            data.SetVal(2, r, r);
        }
        TMatrix cov(2, 2), corr(2, 2);
        ASSERT_TRUE(CalcCovar(&data, &cov, 1, 2, 1, 3, 1));
        ASSERT_TRUE(CalcCovar(&data, &corr, 1, 2, 1, 3, 2));
        // Three equal values must give a variance of exactly 0 and zero correlations, for 0.1 as
        // well as for 0.3.
        EXPECT_EQ(cov.GetVal(1, 1), 0.0);
        EXPECT_EQ(corr.GetVal(1, 1), 0.0);
        EXPECT_EQ(corr.GetVal(1, 2), 0.0);
        EXPECT_DOUBLE_EQ(corr.GetVal(2, 2), 1.0);
    }
}

TEST(Math2Covar, RefusesWhatItCannotCompute) {
    TMatrix data(3, 5);
    TMatrix small(2, 3), narrow(3, 2), fine(3, 3);
    fine.Fill(9);
    // For 3 variables the result needs at least 3 columns and 3 rows; small and narrow each lack
    // one of them.
    EXPECT_FALSE(CalcCovar(&data, &small, 1, 3, 1, 5, 1));
    EXPECT_FALSE(CalcCovar(&data, &narrow, 1, 3, 1, 5, 1));
    EXPECT_FALSE(CalcCovar(nullptr, &fine, 1, 3, 1, 5, 1));
    EXPECT_FALSE(CalcCovar(&data, nullptr, 1, 3, 1, 5, 1));
    // One observation: no N - 1 to divide by.
    EXPECT_FALSE(CalcCovar(&data, &fine, 1, 3, 4, 4, 1));
    // Rows 9..7 of a 5-row matrix are refused as well, and fine must keep its 9s after every
    // refusal.
    EXPECT_FALSE(CalcCovar(&data, &fine, 1, 3, 9, 7, 0));
    EXPECT_EQ(fine.GetVal(1, 1), 9.0);
}

TEST(Math2Covar, ProgressPerObservationAndPerVariable) {
    TMatrix data(3, 5);
    TMatrix result(3, 3);
    for (std::int32_t mode : {0, 1, 2, 7}) {
        SCOPED_TRACE(mode);
        kro::Math1::ProcStat = 0;
        ASSERT_TRUE(CalcCovar(&data, &result, 1, 3, 1, 5, mode));
        // ProcStat advances by the 5 observations in modes above 0, and by the 3 variables in
        // every mode, 7 included.
        EXPECT_EQ(kro::Math1::ProcStat, (mode > 0 ? 5 : 0) + 3);
    }
    // Resets the shared counter so that it does not carry over into other tests.
    kro::Math1::ProcStat = 0;
}
