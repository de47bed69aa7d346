// CalcEigVec and the stored eigen results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "kro/numerics/Math1.h"
#include "kro/numerics/Math2.h"
#include "numerics/Math2_jacobi_plain.h"
#include "ref_table.h"

using kro::Math2::CalcEigVec;
using kro::Math2::GetEigenResult;
using kro::Math2::GetEigenSize;
using kro::Matrix::TMatrix;

namespace {

// Draws each entry on or above the diagonal once from a standard normal and writes it to both
// mirrored places, so the matrix is exactly symmetric. The same seed and size always give the same
// matrix. SetVal takes the column first and the row second.
std::unique_ptr<TMatrix> RandomSymmetric(std::int32_t n, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> g;
    auto m = std::make_unique<TMatrix>(n, n);
    for (std::int32_t r = 1; r <= n; ++r) {
        for (std::int32_t c = r; c <= n; ++c) {
            const double v = g(rng);
            m->SetVal(c, r, v);
            m->SetVal(r, c, v);
        }
    }
    return m;
}

// A v = lambda v for every stored pair and V orthonormal, relative to the
// size of the matrix.
void ExpectDecomposes(const TMatrix& a) {
    // The tolerance grows with the size and with the largest absolute entry read through Data().
    // For example, n = 10 with a largest entry of 3 gives 3e-12.
    const std::int32_t n = a.GetNrOfColumns();
    ASSERT_EQ(GetEigenSize(), n);
    double norm = 0;
    for (std::int32_t i = 1; i <= n * n; ++i) norm = std::max(norm, std::fabs(a.Data()[i - 1]));
    const double tol = 1e-13 * n * norm;
    for (std::int32_t k = 1; k <= n; ++k) {
        // Index 0 of pair k holds its eigenvalue, and indices 1..n hold the components of its
        // vector.
        const double lambda = GetEigenResult(k, 0);
        for (std::int32_t i = 1; i <= n; ++i) {
            double av = 0;
            // Row i of A times vector k, compared with lambda times component i.
            for (std::int32_t j = 1; j <= n; ++j) av += a.GetVal(j, i) * GetEigenResult(k, j);
            EXPECT_NEAR(av, lambda * GetEigenResult(k, i), tol) << "vector " << k << " row " << i;
        }
        // The vectors are unit length, so this orthonormality check scales only with n and not
        // with the matrix norm.
        for (std::int32_t l = 1; l <= n; ++l) {
            double dot = 0;
            for (std::int32_t j = 1; j <= n; ++j)
                dot += GetEigenResult(k, j) * GetEigenResult(l, j);
            EXPECT_NEAR(dot, k == l ? 1.0 : 0.0, 1e-13 * n);
        }
    }
}

}  // namespace

// [[2,1],[1,2]] has eigenvalues 1 and 3, with vectors along (1,-1) and (1,1).
TEST(Math2Eigen, TwoByTwo) {
    TMatrix a(2, 2);
    a.SetVal(1, 1, 2);
    a.SetVal(2, 1, 1);
    a.SetVal(1, 2, 1);
    a.SetVal(2, 2, 2);
    // ProcStat is global and CalcEigVec counts its sweeps into it, so it is zeroed first to count
    // this call alone.
    kro::Math1::ProcStat = 0;
    ASSERT_TRUE(CalcEigVec(&a));
    EXPECT_EQ(kro::Math1::ProcStat, 1);  // one sweep; the second finds nothing left
    std::vector<double> values = {GetEigenResult(1, 0), GetEigenResult(2, 0)};
    // The storage order of the two pairs is not assumed. k3 is whichever index holds the larger
    // value, and since the indices are 1 and 2, 3 - k3 is the other one.
    const std::int32_t k3 = values[0] > values[1] ? 1 : 2;
    const std::int32_t k1 = 3 - k3;
    EXPECT_NEAR(GetEigenResult(k1, 0), 1.0, 1e-15);
    EXPECT_NEAR(GetEigenResult(k3, 0), 3.0, 1e-15);
    // Only the ratio of the components is checked, so either sign of each vector passes.
    EXPECT_NEAR(GetEigenResult(k1, 1), -GetEigenResult(k1, 2), 1e-15);
    EXPECT_NEAR(GetEigenResult(k3, 1), GetEigenResult(k3, 2), 1e-15);
    // The upper triangle served as working storage; the lower one is kept.
    EXPECT_EQ(a.GetVal(2, 1), 0.0);
    EXPECT_EQ(a.GetVal(1, 2), 1.0);
}

TEST(Math2Eigen, MatchesNumpyAndDecomposes) {
    const auto ref = kro_test::ReadRefTable("covar.txt");
    ASSERT_EQ(ref.count("sym"), 1u);
    const auto& rows = ref.at("sym");
    const auto n = static_cast<std::int32_t>(rows.size());
    TMatrix a(n, n), work(n, n);
    for (std::int32_t r = 1; r <= n; ++r)
        for (std::int32_t c = 1; c <= n; ++c) a.SetVal(c, r, rows[r - 1][c - 1]);
    // CalcEigVec overwrites the matrix it is given, so it runs on a copy and keeps a intact for
    // the decomposition check.
    work.Clone(&a);
    ASSERT_TRUE(CalcEigVec(&work));
    std::vector<double> values;
    for (std::int32_t k = 1; k <= n; ++k) values.push_back(GetEigenResult(k, 0));
    // Sorted ascending to line up with the reference row, so the stored order does not matter.
    std::sort(values.begin(), values.end());
    const auto& want = ref.at("eigh")[0];
    for (std::int32_t k = 0; k < n; ++k) EXPECT_NEAR(values[k], want[k], 1e-14);
    ExpectDecomposes(a);
    // Random matrices, a diagonal one and one with a repeated eigenvalue.
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const auto b = RandomSymmetric(static_cast<std::int32_t>(10 * seed), seed);
        // w starts at 1×1. The size assertion in ExpectDecomposes then depends on Clone giving w
        // the shape of b (10, 20 and 30).
        TMatrix w(1, 1);
        w.Clone(b.get());
        ASSERT_TRUE(CalcEigVec(&w));
        ExpectDecomposes(*b);
    }
    // All ones plus the identity has eigenvalues 1, 1 and 4. The vectors of the repeated 1 are not
    // unique, so only the decomposition is checked, not the vectors themselves.
    TMatrix twice(3, 3);
    for (std::int32_t i = 1; i <= 3; ++i)
        for (std::int32_t j = 1; j <= 3; ++j) twice.SetVal(i, j, i == j ? 2.0 : 1.0);  // 1, 1, 4
    TMatrix w(3, 3);
    w.Clone(&twice);
    ASSERT_TRUE(CalcEigVec(&w));
    ExpectDecomposes(twice);
}

TEST(Math2Eigen, BitIdenticalToThePlainRotations) {
    for (std::int32_t n : {1, 2, 7, 40}) {
        SCOPED_TRACE(n);
        const auto owner = RandomSymmetric(n, 40u + static_cast<unsigned>(n));
        TMatrix& a = *owner;
        // An unsymmetric lower triangle: only the upper one counts.
        for (std::int32_t r = 2; r <= n; ++r) a.SetVal(1, r, 100.0 * r);
        // Data() is copied before CalcEigVec changes a. The triangle check below reads GetVal(c,
        // k) at (k-1)·n + (c-1), i.e. row by row.
        std::vector<double> plainA(a.Data(), a.Data() + n * n), d, v;
        kro::Math1::ProcStat = 0;
        const bool plainOk = kro::math2_detail::JacobiPlain(plainA, n, d, v);
        // JacobiPlain's sweep count is taken from ProcStat, and ProcStat is zeroed again before
        // CalcEigVec runs.
        const std::int32_t plainSweeps = kro::Math1::ProcStat;
        kro::Math1::ProcStat = 0;
        ASSERT_EQ(CalcEigVec(&a), plainOk);
        EXPECT_EQ(kro::Math1::ProcStat, plainSweeps);
        for (std::int32_t k = 1; k <= n; ++k) {
            ASSERT_EQ(GetEigenResult(k, 0), d[k - 1]) << k;
            for (std::int32_t j = 1; j <= n; ++j)
                ASSERT_EQ(GetEigenResult(k, j), v[(j - 1) * n + (k - 1)]) << k << "," << j;
            for (std::int32_t c = k + 1; c <= n; ++c)
                ASSERT_EQ(a.GetVal(c, k), plainA[(k - 1) * n + (c - 1)]);
        }
    }
    // Left at zero so later tests start from a clean count.
    kro::Math1::ProcStat = 0;
}

TEST(Math2Eigen, NonConvergenceStoresTheLastSweep) {
    TMatrix a(3, 3);
    a.Fill(1);
    a.SetVal(3, 1, std::numeric_limits<double>::quiet_NaN());
    kro::Math1::ProcStat = 0;
    // A NaN keeps every sweep from settling. The call fails after ProcStat reaches 100, yet the
    // size of the stored result is still 3.
    EXPECT_FALSE(CalcEigVec(&a));
    EXPECT_EQ(kro::Math1::ProcStat, 100);
    EXPECT_EQ(GetEigenSize(), 3);
    kro::Math1::ProcStat = 0;
}

TEST(Math2Eigen, RefusedShapesAndTheStoredResults) {
    TMatrix one(1, 1);
    one.SetVal(1, 1, -4);
    ASSERT_TRUE(CalcEigVec(&one));
    EXPECT_EQ(GetEigenSize(), 1);
    EXPECT_EQ(GetEigenResult(1, 0), -4.0);
    EXPECT_EQ(GetEigenResult(1, 1), 1.0);
    // Every index outside 1..size for k, or outside 0..size for j, reads 0.
    for (auto [k, j] : {std::pair{0, 0}, std::pair{2, 0}, std::pair{1, 2}, std::pair{1, -1}})
        EXPECT_EQ(GetEigenResult(k, j), 0.0) << k << "," << j;

    // The constructor takes columns, then rows. Three columns by two rows is refused, as are null
    // and a 1001×1001 matrix.
    TMatrix wide(3, 2);
    EXPECT_FALSE(CalcEigVec(&wide));
    EXPECT_FALSE(CalcEigVec(nullptr));
    TMatrix huge(1001, 1001);
    EXPECT_FALSE(CalcEigVec(&huge));
    TMatrix tall(2, 3);  // extra rows are not read
    tall.SetVal(1, 1, 5);
    tall.SetVal(2, 2, 6);
    tall.SetVal(1, 3, 99);
    ASSERT_TRUE(CalcEigVec(&tall));
    // For this diagonal input, the values come back in diagonal order.
    EXPECT_EQ(GetEigenResult(1, 0), 5.0);
    EXPECT_EQ(GetEigenResult(2, 0), 6.0);

    // Clears the stored pairs, after which the size and every read are 0.
    kro::Math2::RemoveEigenMatrix();
    EXPECT_EQ(GetEigenSize(), 0);
    EXPECT_EQ(GetEigenResult(1, 0), 0.0);
    kro::Math2::RemoveEigenMatrix();  // nothing stored: nothing happens
}
