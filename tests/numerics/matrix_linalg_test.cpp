// TMatrix: determinant, LU factors and inversion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "kro/numerics/Matrix.h"
#include "matrix_test_util.h"

using kro::Matrix::TMatrix;
using matrix_test::GetRows;
using matrix_test::Rows;
using matrix_test::SetRows;

namespace {

void FillRandom(TMatrix& m, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    for (std::int32_t r = 1; r <= m.GetNrOfRows(); ++r) {
        for (std::int32_t c = 1; c <= m.GetNrOfColumns(); ++c) m.SetVal(c, r, u(rng));
    }
}

// Largest |(A x B - I)(c, r)|.
double DistanceFromIdentity(const TMatrix& a, const TMatrix& b) {
    const std::int32_t n = a.GetNrOfRows();
    double worst = 0;
    for (std::int32_t r = 1; r <= n; ++r) {
        for (std::int32_t c = 1; c <= n; ++c) {
            double s = 0;
            for (std::int32_t k = 1; k <= n; ++k) s += a.GetVal(k, r) * b.GetVal(c, k);
            worst = std::max(worst, std::fabs(s - (r == c ? 1.0 : 0.0)));
        }
    }
    return worst;
}

}  // namespace

TEST(MatrixDeterminant, KnownValues) {
    struct Case {
        Rows rows;
        double det;
    };
    const std::vector<Case> cases = {
        {{{7}}, 7},
        {{{2, 1}, {1, 3}}, 5},
        // a zero in the first pivot position: a row exchange flips the sign
        {{{0, 1}, {1, 0}}, -1},
        {{{0, 2, 0}, {0, 0, 3}, {4, 0, 0}}, 24},
        // triangular: product of the diagonal
        {{{2, 9, -4}, {0, -3, 5}, {0, 0, 0.5}}, -3},
        {{{1, 0, 0}, {7, 4, 0}, {-2, 3, 5}}, 20},
        // singular
        {{{1, 2}, {2, 4}}, 0},
        {{{0, 0}, {0, 0}}, 0},
        {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows.size() << "x" << c.rows.size() << " " << c.det);
        TMatrix m(1, 1);
        SetRows(m, c.rows);
        EXPECT_NEAR(m.Determinant(), c.det, 1e-12);
        EXPECT_EQ(GetRows(m), c.rows);  // untouched
    }
    TMatrix notSquare(3, 2);
    notSquare.Fill(1);
    EXPECT_EQ(notSquare.Determinant(), 0.0);
    // A NaN is not a zero pivot: no determinant rather than "singular".
    TMatrix withNaN(2, 2);
    SetRows(withNaN, {{NAN, 1}, {0, 1}});
    EXPECT_TRUE(std::isnan(withNaN.Determinant()));
}

TEST(MatrixDeterminant, OfAProductIsTheProductOfDeterminants) {
    // Large enough for the blocked factorisation with several panels.
    for (std::int32_t n : {5, 60, 131}) {
        SCOPED_TRACE(n);
        TMatrix a(n, n), b(n, n), ab(n, n);
        FillRandom(a, 10);
        FillRandom(b, 11);
        ASSERT_TRUE(a.Multiply(&b, &ab));
        const double da = a.Determinant(), db = b.Determinant();
        EXPECT_NEAR(ab.Determinant() / (da * db), 1.0, 1e-8);
        // Swapping two rows flips the sign.
        for (std::int32_t c = 1; c <= n; ++c) {
            const double t = a.GetVal(c, 1);
            a.SetVal(c, 1, a.GetVal(c, n));
            a.SetVal(c, n, t);
        }
        EXPECT_NEAR(a.Determinant() / da, -1.0, 1e-8);
    }
}

TEST(MatrixLU, DoolittleFactorsWithoutPivoting) {
    TMatrix a(1, 1), L(1, 1), U(1, 1);
    SetRows(a, {{4, 3}, {6, 3}});
    ASSERT_TRUE(a.LUdecomposition(&L, &U));
    EXPECT_EQ(GetRows(L), (Rows{{1, 0}, {1.5, 1}}));
    EXPECT_EQ(GetRows(U), (Rows{{4, 3}, {0, -1.5}}));

    // L x U reproduces a random matrix; L unit lower, U upper triangular.
    const std::int32_t n = 6;
    TMatrix m(n, n), lu(n, n);
    FillRandom(m, 4);
    ASSERT_TRUE(m.LUdecomposition(&L, &U));
    ASSERT_TRUE(L.Multiply(&U, &lu));
    for (std::int32_t r = 1; r <= n; ++r) {
        for (std::int32_t c = 1; c <= n; ++c) {
            EXPECT_NEAR(lu.GetVal(c, r), m.GetVal(c, r), 1e-12);
            if (c > r) {
                EXPECT_EQ(L.GetVal(c, r), 0.0);
            }
            if (c == r) {
                EXPECT_EQ(L.GetVal(c, r), 1.0);
            }
            if (c < r) {
                EXPECT_EQ(U.GetVal(c, r), 0.0);
            }
        }
    }
    // The factors may be written over the matrix itself.
    TMatrix self(1, 1);
    SetRows(self, {{4, 3}, {6, 3}});
    ASSERT_TRUE(self.LUdecomposition(&L, &self));
    EXPECT_EQ(GetRows(self), (Rows{{4, 3}, {0, -1.5}}));
    SetRows(self, {{4, 3}, {6, 3}});  // L is cleared first, yet U comes out right
    ASSERT_TRUE(self.LUdecomposition(&self, &U));
    EXPECT_EQ(GetRows(self), (Rows{{1, 0}, {1.5, 1}}));
    EXPECT_EQ(GetRows(U), (Rows{{4, 3}, {0, -1.5}}));
}

TEST(MatrixLU, RefusesBadArgumentsAndAZeroLeadingElementWithoutTouchingTheFactors) {
    TMatrix L(1, 1), U(1, 1);
    L.SetVal(1, 1, 42);
    U.SetVal(1, 1, 43);
    TMatrix zeroFirst(1, 1), sq(2, 2), rect(2, 3);
    SetRows(zeroFirst, {{0, 1}, {1, 0}});
    sq.Fill(1);
    EXPECT_FALSE(zeroFirst.LUdecomposition(&L, &U));
    EXPECT_FALSE(rect.LUdecomposition(&L, &U));
    EXPECT_FALSE(sq.LUdecomposition(nullptr, &U));
    EXPECT_FALSE(sq.LUdecomposition(&L, nullptr));
    EXPECT_FALSE(sq.LUdecomposition(&L, &L));
    EXPECT_EQ(GetRows(L), (Rows{{42}}));
    EXPECT_EQ(GetRows(U), (Rows{{43}}));
    // a singular matrix with nonzero leading pivots still factors
    TMatrix singular(1, 1);
    SetRows(singular, {{1, 2}, {2, 4}});
    EXPECT_TRUE(singular.LUdecomposition(&L, &U));
    EXPECT_EQ(U.GetVal(2, 2), 0.0);
}

TEST(MatrixLU, ALaterZeroPivotLeavesLZeroAndThePartialFactorsInU) {
    // Rows (1 2 3), (2 4 1), (1 1 1): the second pivot 4 - 2*2 is 0. The
    // elimination still finishes its steps: U(2, 3) = 1 - 2*3, the element
    // below the zero pivot stays 1, and U(3, 3) = 1 - (1*3 + 1*(-5)).
    TMatrix a(1, 1), L(2, 2), U(1, 1);
    SetRows(a, {{1, 2, 3}, {2, 4, 1}, {1, 1, 1}});
    L.Fill(7);
    EXPECT_FALSE(a.LUdecomposition(&L, &U));
    EXPECT_EQ(GetRows(L), (Rows{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(GetRows(U), (Rows{{1, 2, 3}, {2, 0, -5}, {1, 1, 3}}));
    EXPECT_EQ(GetRows(a), (Rows{{1, 2, 3}, {2, 4, 1}, {1, 1, 1}}));
}

TEST(MatrixLU, NotifiesPerElementWritten) {
    // L: resize, fill with 0, the one element below the diagonal, the two
    // diagonal ones. U: resize, a copy of four elements, the element below
    // the diagonal divided by the pivot, the last diagonal element, and the
    // element below the diagonal cleared.
    TMatrix a(1, 1), L(1, 1), U(1, 1);
    SetRows(a, {{4, 3}, {6, 3}});
    int lChanges = 0, uChanges = 0;
    L.OnChange = [&](kro::platform::TObject*) { ++lChanges; };
    U.OnChange = [&](kro::platform::TObject*) { ++uChanges; };
    ASSERT_TRUE(a.LUdecomposition(&L, &U));
    EXPECT_EQ(lChanges, 1 + 1 + 1 + 2);
    EXPECT_EQ(uChanges, 1 + 4 + 1 + 1 + 1);
}

TEST(MatrixInvert, SmallMatricesByHand) {
    struct Case {
        Rows a, inverse;
    };
    const std::vector<Case> cases = {
        {{{4}}, {{0.25}}},
        {{{0, 1}, {1, 0}}, {{0, 1}, {1, 0}}},  // needs a row exchange
        {{{2, 1}, {1, 3}}, {{0.6, -0.2}, {-0.2, 0.4}}},
        {{{0, 0, 2}, {0, 4, 0}, {8, 0, 0}}, {{0, 0, 0.125}, {0, 0.25, 0}, {0.5, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.size());
        TMatrix m(1, 1);
        SetRows(m, c.a);
        int changes = 0;
        m.OnChange = [&](kro::platform::TObject*) { ++changes; };
        ASSERT_TRUE(m.Invert());
        EXPECT_EQ(changes, 1);
        const Rows got = GetRows(m);
        for (std::size_t r = 0; r < got.size(); ++r) {
            for (std::size_t k = 0; k < got.size(); ++k)
                EXPECT_NEAR(got[r][k], c.inverse[r][k], 1e-15);
        }
    }
}

TEST(MatrixInvert, TimesTheOriginalGivesTheIdentity) {
    for (std::int32_t n : {3, 47, 48, 49, 150}) {
        SCOPED_TRACE(n);
        TMatrix a(n, n), inv(n, n);
        FillRandom(a, static_cast<unsigned>(n));
        inv.Clone(&a);
        ASSERT_TRUE(inv.Invert());
        EXPECT_LT(DistanceFromIdentity(a, inv), 1e-9);
        EXPECT_LT(DistanceFromIdentity(inv, a), 1e-9);
    }
}

TEST(MatrixInvert, ScaledPivotingCopesWithBadlyScaledRows) {
    // Rows whose magnitudes differ by eighteen orders still invert accurately.
    TMatrix a(1, 1), inv(1, 1);
    SetRows(a, {{1e-8, 1e10, 1e10}, {1, 1e-8, 0}, {0, 1, 1e-8}});
    inv.Clone(&a);
    ASSERT_TRUE(inv.Invert());
    EXPECT_LT(DistanceFromIdentity(a, inv), 1e-6);
}

TEST(MatrixInvert, FailureLeavesTheMatrixUnchanged) {
    const Rows failing[] = {
        {{1, 2}, {2, 4}},                   // singular: pivot below 1E-10
        {{1, 2, 3}, {0, 0, 0}, {4, 5, 6}},  // a row of zeros
        {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},  // singular after some elimination
        {{1e-11, 0}, {0, 1}},               // a pivot of at most 1E-10 counts as zero
        // Pivots are chosen relative to each row's largest entry: the second
        // row's 1e-10 outranks the first row's 2e-10 and is too small. The
        // largest absolute entry would have given an invertible pivot here.
        {{2e-10, 1}, {1e-10, 0}},
        // Both rows score exactly 1 relative to their largest entry; the later
        // row wins the tie, which leaves 2^-34 as the second pivot. Taking the
        // first row would have pivoted on 2^-33 and succeeded.
        {{std::ldexp(1.0, -33), std::ldexp(1.0, -34)}, {1, 0}},
    };
    for (const Rows& rows : failing) {
        SCOPED_TRACE(rows.size());
        TMatrix m(1, 1);
        SetRows(m, rows);
        int changes = 0;
        m.OnChange = [&](kro::platform::TObject*) { ++changes; };
        EXPECT_FALSE(m.Invert());
        EXPECT_EQ(GetRows(m), rows);
        EXPECT_EQ(changes, 0);
    }
    TMatrix rect(2, 3);
    EXPECT_FALSE(rect.Invert());
}
