// SingValDecomp, SortSingVals, SingValEquSolve and MultiLinReg: properties of
// the factors, numpy's singular values and least-squares solutions, and the
// arguments each routine refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "kro/numerics/Math1.h"
#include "kro/numerics/Math2.h"
#include "matrix_test_util.h"
#include "ref_table.h"

using kro::Math2::MultiLinReg;
using kro::Math2::SingValDecomp;
using kro::Math2::SingValEquSolve;
using kro::Math2::SortSingVals;
using kro::Matrix::TMatrix;
using kro::Vector::TVector;
using matrix_test::GetRows;
using matrix_test::Rows;
using matrix_test::SetRows;

namespace {

// Each name picks a group of tables in svd.txt under the keys name + ".a", ".w", ".b", ".x" and
// ".sd": the matrix, its singular values, a right-hand side, the least-squares solution and its
// standard deviations.
const char* const kCases[] = {"tall", "square", "collinear", "scaled", "single"};

std::unique_ptr<TMatrix> FromRows(const Rows& rows) {
    auto m = std::make_unique<TMatrix>(1, 1);
    SetRows(*m, rows);
    return m;
}

// Element i of the vector is xs[i - 1], since TVector indices start at 1.
std::unique_ptr<TVector> FromValues(const std::vector<double>& xs) {
    auto v = std::make_unique<TVector>(static_cast<std::int32_t>(xs.size()));
    for (std::size_t i = 0; i < xs.size(); ++i) v->SetVal(static_cast<std::int32_t>(i + 1), xs[i]);
    return v;
}

// Reads the storage directly, so two results can be compared exactly with vector equality.
std::vector<double> Values(const TVector& v) {
    return std::vector<double>(v.Data(), v.Data() + v.GetNrOfElements());
}

// The largest magnitude among all entries, or 0 for no entries; the reconstruction tolerance
// scales by it.
double MaxAbs(const Rows& rows) {
    double m = 0;
    for (const auto& r : rows)
        for (double x : r) m = std::max(m, std::fabs(x));
    return m;
}

// U starts as a copy of A, which SingValDecomp overwrites with U; W holds one singular value per
// column and V is n by n.
struct Svd {
    std::unique_ptr<TMatrix> U, V;
    std::unique_ptr<TVector> W;
    bool ok = false;
};

// n comes from the first row, so a must have at least one row.
Svd Decompose(const Rows& a) {
    Svd s;
    s.U = FromRows(a);
    const auto n = static_cast<std::int32_t>(a[0].size());
    s.V = std::make_unique<TMatrix>(n, n);
    s.W = std::make_unique<TVector>(n);
    s.ok = SingValDecomp(s.U.get(), s.V.get(), s.W.get());
    return s;
}

// U diag(W) V^T equals A, V is orthogonal and the columns of U that belong to
// singular values above the rank threshold are orthonormal.
void ExpectFactorsOf(const Svd& s, const Rows& a) {
    // TMatrix indices are (column, row) throughout.
    const std::int32_t m = s.U->GetNrOfRows(), n = s.U->GetNrOfColumns();
    const double scale = MaxAbs(a);
    double wmax = 0;
    // wmax is the largest singular value; U's columns for values at or below 1e-8 * wmax are left
    // out of the orthonormality check, because a zero singular value leaves its U column
    // undetermined.
    for (std::int32_t j = 1; j <= n; ++j) wmax = std::max(wmax, s.W->GetVal(j));
    for (std::int32_t r = 1; r <= m; ++r) {
        for (std::int32_t c = 1; c <= n; ++c) {
            double x = 0;
            for (std::int32_t j = 1; j <= n; ++j)
                x += s.U->GetVal(j, r) * s.W->GetVal(j) * s.V->GetVal(j, c);
            // The tolerance grows with the largest entry and the row count: a 4-row A whose
            // largest entry is 6 allows 2.4e-12.
            EXPECT_NEAR(x, a[r - 1][c - 1], 1e-13 * scale * m) << "A(" << c << ", " << r << ")";
        }
    }
    for (std::int32_t p = 1; p <= n; ++p) {
        for (std::int32_t q = 1; q <= n; ++q) {
            double vv = 0, uu = 0;
            // vv is the dot product of V's columns p and q over n rows; uu is the same for U over
            // its m rows.
            for (std::int32_t k = 1; k <= n; ++k) vv += s.V->GetVal(p, k) * s.V->GetVal(q, k);
            for (std::int32_t k = 1; k <= m; ++k) uu += s.U->GetVal(p, k) * s.U->GetVal(q, k);
            EXPECT_NEAR(vv, p == q ? 1.0 : 0.0, 1e-13 * n) << "V columns " << p << ", " << q;
            if (s.W->GetVal(p) > 1e-8 * wmax && s.W->GetVal(q) > 1e-8 * wmax) {
                EXPECT_NEAR(uu, p == q ? 1.0 : 0.0, 1e-13 * m) << "U columns " << p << ", " << q;
            }
        }
    }
}

}  // namespace

TEST(Math2Svd, FactorsReconstructAAndValuesMatchNumpy) {
    const auto ref = kro_test::ReadRefTable("svd.txt");
    // Each name is copied into a std::string so that ".a" and the other suffixes can be appended.
    for (const std::string name : kCases) {
        SCOPED_TRACE(name);
        ASSERT_EQ(ref.count(name + ".a"), 1u);
        const Rows& a = ref.at(name + ".a");
        const Svd s = Decompose(a);
        ASSERT_TRUE(s.ok);
        ExpectFactorsOf(s, a);
        std::vector<double> w = Values(*s.W);
        for (double x : w) EXPECT_GE(x, 0.0);
        // Sorted into descending order by reverse iterators, as in the reference table, without
        // assuming any order from SingValDecomp.
        std::sort(w.rbegin(), w.rend());
        const std::vector<double>& want = ref.at(name + ".w")[0];
        ASSERT_EQ(w.size(), want.size());
        // Each value may differ by 1e-13 of the largest one, want[0].
        for (std::size_t j = 0; j < w.size(); ++j) EXPECT_NEAR(w[j], want[j], 1e-13 * want[0]);
    }
}

TEST(Math2Svd, SortSingValsOrdersDescendingAndKeepsTheFactors) {
    const auto ref = kro_test::ReadRefTable("svd.txt");
    const Rows& a = ref.at("tall.a");
    Svd s = Decompose(a);
    ASSERT_TRUE(s.ok);
    // The factors still reproduce A after sorting, so U's and V's columns must move with their
    // singular values.
    ASSERT_TRUE(SortSingVals(s.U.get(), s.V.get(), s.W.get()));
    const std::vector<double> w = Values(*s.W);
    EXPECT_TRUE(std::is_sorted(w.rbegin(), w.rend()));
    ExpectFactorsOf(s, a);
    // Sizes that do not fit change nothing.
    TVector shortW(3);
    // A W or a U whose size disagrees with the decomposition is refused before anything is
    // reordered.
    EXPECT_FALSE(SortSingVals(s.U.get(), s.V.get(), &shortW));
    TMatrix narrowU(3, 9);
    EXPECT_FALSE(SortSingVals(&narrowU, s.V.get(), s.W.get()));
    // Neither refusal reorders the sorted W.
    EXPECT_EQ(Values(*s.W), w);
}

TEST(Math2Svd, ProcStatAdvancesFourTimesPerColumnWithoutCallback) {
    const auto ref = kro_test::ReadRefTable("svd.txt");
    // A static counter lets a lambda without captures count the calls.
    static int calls = 0;
    kro::Math1::MathFeedBackProc = [](std::int32_t) { ++calls; };
    kro::Math1::ProcStat = 10;
    const Svd s = Decompose(ref.at("tall.a"));
    // The callback is cleared before any assertion can return, so no later test reaches it.
    kro::Math1::MathFeedBackProc = nullptr;
    EXPECT_TRUE(s.ok);
    // tall.a has four columns, so ProcStat rises by 16 from its starting 10.
    EXPECT_EQ(kro::Math1::ProcStat, 10 + 4 * 4);
    EXPECT_EQ(calls, 0);
}

TEST(Math2Svd, RefusesWhatItCannotDecomposeAndChangesNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const Rows good = {{1, 2}, {3, 4}, {5, 6}};
    struct Case {
        const char* what;
        Rows a;
        std::int32_t vCols, vRows, wCount;
    };
    const Case cases[] = {
        {"wider than tall", {{1, 2, 3}, {4, 5, 6}}, 3, 3, 3},
        {"V too small", good, 1, 1, 2},
        {"V not square", good, 2, 3, 2},
        {"W too long", good, 2, 2, 3},
        {"NaN", {{1, 2}, {std::nan(""), 4}, {5, 6}}, 2, 2, 2},
        {"infinity", {{1, 2}, {3, -inf}, {5, 6}}, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto A = FromRows(c.a);
        TMatrix V(c.vCols, c.vRows);
        // Filling V and W with 7 makes any write to them visible.
        V.Fill(7);
        TVector W(c.wCount);
        W.Fill(7);
        int changes = 0;
        // One counter on all three objects shows whether any of them announced a change.
        A->OnChange = V.OnChange = W.OnChange = [&](kro::platform::TObject*) { ++changes; };
        EXPECT_FALSE(SingValDecomp(A.get(), &V, &W));
        EXPECT_EQ(changes, 0);
        const Rows back = GetRows(*A);
        for (std::size_t r = 0; r < back.size(); ++r)
            for (std::size_t k = 0; k < back[r].size(); ++k)
                if (!std::isnan(c.a[r][k])) {
                    EXPECT_EQ(back[r][k], c.a[r][k]);
                }
        EXPECT_EQ(V.GetVal(1, 1), 7);
        EXPECT_EQ(W.GetVal(1), 7);
    }
    TMatrix V(2, 2);
    TVector W(2);
    EXPECT_FALSE(SingValDecomp(nullptr, &V, &W));
}

TEST(Math2Svd, MultiLinRegMatchesNumpyLstsq) {
    const auto ref = kro_test::ReadRefTable("svd.txt");
    for (const std::string name : kCases) {
        SCOPED_TRACE(name);
        const auto A = FromRows(ref.at(name + ".a"));
        const auto B = FromValues(ref.at(name + ".b")[0]);
        const std::vector<double>& wantX = ref.at(name + ".x")[0];
        const std::vector<double>& wantSd = ref.at(name + ".sd")[0];
        const auto n = static_cast<std::int32_t>(wantX.size());
        TVector X(n), sd(n);
        ASSERT_TRUE(MultiLinReg(A.get(), B.get(), &X, &sd));
        for (std::int32_t i = 1; i <= n; ++i) {
            // The absolute 1e-13 gives slack where a reference coefficient is zero.
            EXPECT_NEAR(X.GetVal(i), wantX[i - 1], 1e-10 * std::fabs(wantX[i - 1]) + 1e-13);
            EXPECT_NEAR(sd.GetVal(i), wantSd[i - 1], 1e-10 * wantSd[i - 1]);
        }
    }
}

TEST(Math2Svd, CollinearColumnGetsSingularValueZeroAndAFiniteSolution) {
    // y = x1 + x2 exactly, with x3 = x1 + x2 as well: the minimum-norm
    // solution shares the weight among the three columns.
    const Rows a = {{1, 0, 1}, {0, 1, 1}, {1, 1, 2}, {2, 1, 3}};
    const auto A = FromRows(a);
    const auto B = FromValues({1, 1, 2, 3});
    TVector X(3), sd(3);
    // Column 3 is column 1 plus column 2, so the rank is 2 and the solutions are (1, 1, 0) + s(1,
    // 1, -1); the norm 2(1 + s)^2 + s^2 is least at s = -2/3.
    ASSERT_TRUE(MultiLinReg(A.get(), B.get(), &X, &sd));
    for (std::int32_t i = 1; i <= 3; ++i) {
        EXPECT_TRUE(std::isfinite(X.GetVal(i)));
        EXPECT_TRUE(std::isfinite(sd.GetVal(i)));
    }
    // Fitted values reproduce y; the solution is (1/3, 1/3, 2/3).
    EXPECT_NEAR(X.GetVal(1), 1.0 / 3, 1e-14);
    EXPECT_NEAR(X.GetVal(2), 1.0 / 3, 1e-14);
    EXPECT_NEAR(X.GetVal(3), 2.0 / 3, 1e-14);
}

TEST(Math2Svd, MultiLinRegReportsRankAndResiduals) {
    // The collinear columns keep rank 2 and fit y exactly; the same solution
    // as the shorter form, and A becomes U there too.
    const auto A = FromRows({{1, 0, 1}, {0, 1, 1}, {1, 1, 2}, {2, 1, 3}});
    const auto A2 = FromRows({{1, 0, 1}, {0, 1, 1}, {1, 1, 2}, {2, 1, 3}});
    const auto B = FromValues({1, 1, 2, 3});
    TVector X(3), X2(3), sd(3);
    // Both outputs start at -1, so a value the call does not write would show.
    std::int32_t rank = -1;
    double rss = -1;
    ASSERT_TRUE(MultiLinReg(A.get(), B.get(), &X, &sd, rank, rss));
    ASSERT_TRUE(MultiLinReg(A2.get(), B.get(), &X2, nullptr));
    EXPECT_EQ(rank, 2);
    EXPECT_NEAR(rss, 0, 1e-28);
    for (std::int32_t i = 1; i <= 3; ++i) EXPECT_EQ(X.GetVal(i), X2.GetVal(i));
    // Both forms overwrite their copy of A with the same U.
    EXPECT_EQ(GetRows(*A), GetRows(*A2));
    // (0, 0), (1, 1), (2, 1) by a line: residuals -1/6, 1/3, -1/6.
    const auto L = FromRows({{1, 0}, {1, 1}, {1, 2}});
    const auto y = FromValues({0, 1, 1});
    TVector x(2);
    // The least-squares line is 1/6 + x / 2, with fitted values 1/6, 2/3, 7/6; the residuals
    // squared sum to 1/36 + 4/36 + 1/36 = 1/6.
    ASSERT_TRUE(MultiLinReg(L.get(), y.get(), &x, nullptr, rank, rss));
    EXPECT_EQ(rank, 2);
    EXPECT_NEAR(rss, 1.0 / 6, 1e-15);
    // Arguments that do not fit change nothing.
    TVector wrong(3);
    // With 2 columns in L, an X of 3 elements is refused and rank keeps this mark.
    rank = 7;
    EXPECT_FALSE(MultiLinReg(L.get(), y.get(), &wrong, nullptr, rank, rss));
    EXPECT_EQ(rank, 7);
}

TEST(Math2Svd, SolversRefuseArgumentsThatDoNotFit) {
    const Rows a = {{1, 2}, {3, 4}, {5, 7}};
    const auto B3 = FromValues({1, 2, 3});
    const auto B2 = FromValues({1, 2});
    struct Case {
        const char* what;
        const TVector* b;
        std::int32_t x, sd;
    };
    // A is 3 by 2, so B and X must hold 3 and 2 elements; each case breaks one of these, or gives
    // no B.
    const Case cases[] = {{"B too short", B2.get(), 2, 2},
                          {"X too long", B3.get(), 3, 2},
                          {"StdDev too short", B3.get(), 2, 1},
                          {"no B", nullptr, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh A for each case, since a decomposition that goes ahead overwrites it.
        const auto A = FromRows(a);
        TVector X(c.x), sd(c.sd);
        X.Fill(9);
        EXPECT_FALSE(MultiLinReg(A.get(), c.b, &X, &sd));
        EXPECT_EQ(GetRows(*A), a);  // not decomposed
        EXPECT_EQ(X.GetVal(1), 9);
        // The solver on the factors of a good decomposition refuses the same.
        Svd s = Decompose(a);
        // SingValEquSolve takes U, V, W, then StdDev, X and B; its checks match MultiLinReg's on
        // the same sizes.
        EXPECT_FALSE(SingValEquSolve(s.U.get(), s.V.get(), s.W.get(), &sd, &X, c.b));
        EXPECT_EQ(X.GetVal(1), 9);
    }
    // A decomposition that fails (a NaN) leaves X alone.
    const auto A = FromRows({{1, 2}, {3, std::nan("")}, {5, 7}});
    TVector X(2);
    X.Fill(9);
    // The NaN makes the decomposition fail before X is written.
    EXPECT_FALSE(MultiLinReg(A.get(), B3.get(), &X, nullptr));
    EXPECT_EQ(X.GetVal(2), 9);
    // Without StdDev the solution is the same.
    const auto A2 = FromRows(a);
    const auto A3 = FromRows(a);
    TVector X3(2), sd(2);
    // X is the 2-element vector from above; a null StdDev gives bit-for-bit the same solution as
    // the call that also fills sd.
    EXPECT_TRUE(MultiLinReg(A2.get(), B3.get(), &X, nullptr));
    EXPECT_TRUE(MultiLinReg(A3.get(), B3.get(), &X3, &sd));
    EXPECT_EQ(Values(X), Values(X3));
}
