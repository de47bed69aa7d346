// Running out of memory in the vector and matrix routines: every allocation a
// routine makes is failed in turn, and each time the routine must report the
// failure its own way (an exception from a constructor, false, 0 or -3 from
// the others) and leave its target as it was.
// The failures come from tests/support/FailingAllocation.h.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "kro/numerics/Fourier.h"
#include "kro/numerics/Math1.h"
#include "kro/numerics/Matrix.h"
#include "kro/numerics/Vector.h"
#include "matrix_test_util.h"
#include "support/FailingAllocation.h"

using kro::Matrix::EKROMatrixError;
using kro::Matrix::TMatrix;
using kro::test::FailEachAllocation;
using kro::test::FailingAllocation;
using kro::Vector::EKROVectorError;
using kro::Vector::TIntVector;
using kro::Vector::TVector;
using matrix_test::GetRows;
using matrix_test::Rows;
using matrix_test::SetRows;

namespace {

// Copies the elements from Data() into a std::vector, so a whole vector can be compared in one
// EXPECT_EQ and printed on mismatch.
std::vector<double> Values(const TVector& v) {
    return std::vector<double>(v.Data(), v.Data() + v.GetNrOfElements());
}

// Resizes first, then writes through the 1-based SetVal, so element i+1 holds xs[i]; {4, 1, 3}
// gives elements 1..3 = 4, 1, 3.
void SetValues(TVector& v, const std::vector<double>& xs) {
    v.Resize(static_cast<std::int32_t>(xs.size()));
    for (std::size_t i = 0; i < xs.size(); ++i) v.SetVal(static_cast<std::int32_t>(i + 1), xs[i]);
}

}  // namespace

// Each block gives the routine its own FailingAllocation guard, and checks only after the block
// closes, with Fired() telling whether the chosen allocation was the one that failed; a count
// below one would mean the routine was never seen to allocate.
TEST(VectorMemory, EveryFailedAllocationIsReportedAndChangesNothing) {
    const std::vector<double> xs = {4, 1, 3};

    int n = FailEachAllocation([&](int k) {
        std::string error;
        {
            FailingAllocation fail(k);
            try {
                TIntVector v(3);
            } catch (const EKROVectorError& e) {
                error = e.what();
            }
        }
        EXPECT_EQ(error, FailingAllocation::Fired() ? "not enough memory on heap" : "");
    });
    EXPECT_GE(n, 1);

    // OnChange is set after SetValues, so setup writes are not counted and a failed Resize(5) must
    // fire no notification at all.
    n = FailEachAllocation([&](int k) {
        TVector v(1);
        SetValues(v, xs);
        int changes = 0;
        v.OnChange = [&](kro::platform::TObject*) { ++changes; };
        bool resized = false;
        {
            FailingAllocation fail(k);
            resized = v.Resize(5);
        }
        EXPECT_EQ(resized, !FailingAllocation::Fired());
        if (!resized) {
            EXPECT_EQ(Values(v), xs);
            EXPECT_EQ(changes, 0);
        }
    });
    EXPECT_GE(n, 1);

    // dst starts as two zeros, and a failed Clone must leave it so. For the self copy, range 1..3
    // of {4, 1, 3} is placed from element 2 and cut at the end: elements 2 and 3 get 4 and 1,
    // giving {4, 4, 1}, where copying in place front to back would give {4, 4, 4}.
    n = FailEachAllocation([&](int k) {
        TVector src(1), dst(2), self(1);
        SetValues(src, xs);
        SetValues(self, xs);
        {
            FailingAllocation fail(k);
            dst.Clone(&src);
        }
        EXPECT_EQ(Values(dst), (FailingAllocation::Fired() ? std::vector<double>{0, 0} : xs));
        {
            FailingAllocation fail(k);
            self.CopyFrom(&self, 1, 3, 2);  // takes the range aside first
        }
        EXPECT_EQ(Values(self), (FailingAllocation::Fired() ? xs : std::vector<double>{4, 4, 1}));
    });
    EXPECT_GE(n, 1);

    // Quartiles over elements 1..3 sort 1, 3, 4, so the median q2 is 3. On failure the three
    // outputs, started at -1 each, must sum to 0. The histogram from 0 to 5 in steps of 1 has 5
    // bins; on failure it keeps its 2 elements of 9 and under stays -1.
    n = FailEachAllocation([&](int k) {
        TVector v(1);
        SetValues(v, xs);
        TIntVector histogram(2);
        histogram.Fill(9);
        std::int32_t under = -1, over = -1, maxCount = -1;
        double q1 = -1, q2 = -1, q3 = -1;
        bool counted = false, sorted = false;
        {
            FailingAllocation fail(k);
            sorted = v.Quartiles(1, 3, q1, q2, q3);
        }
        if (FailingAllocation::Fired()) {
            EXPECT_FALSE(sorted);
            EXPECT_EQ(q1 + q2 + q3, 0.0);
        } else {
            EXPECT_TRUE(sorted);
            EXPECT_EQ(q2, 3);
        }
        {
            FailingAllocation fail(k);
            counted = v.Histogram(1, 3, 0, 5, 1, &histogram, under, over, maxCount);
        }
        if (FailingAllocation::Fired()) {
            EXPECT_FALSE(counted);
            EXPECT_EQ(histogram.GetNrOfElements(), 2);
            EXPECT_EQ(histogram.GetVal(1), 9);
            EXPECT_EQ(under, -1);
        } else {
            EXPECT_TRUE(counted);
            EXPECT_EQ(histogram.GetNrOfElements(), 5);
        }
    });
    EXPECT_GE(n, 1);
}

TEST(MatrixMemory, EveryFailedAllocationIsReportedAndChangesNothing) {
    const Rows a = {{2, 1}, {1, 3}};
    // Worked product: 2*2+1*1 = 5, 2*1+1*3 = 5, 1*2+3*1 = 5, 1*1+3*3 = 10.
    const Rows aa = {{5, 5}, {5, 10}};  // a x a
    // The determinant is 2*3-1*1 = 5, so the inverse is (3, -1; -1, 2) / 5.
    const Rows inverse = {{0.6, -0.2}, {-0.2, 0.4}};

    int n = FailEachAllocation([&](int k) {
        std::string error;
        {
            FailingAllocation fail(k);
            try {
                TMatrix m(2, 3);
            } catch (const EKROMatrixError& e) {
                error = e.what();
            }
        }
        EXPECT_EQ(error, FailingAllocation::Fired() ? "not enough memory on heap" : "");
    });
    EXPECT_GE(n, 1);

    // Shape changes and copies: the matrix keeps its shape and contents.
    n = FailEachAllocation([&](int k) {
        // clone stays the 1x1 zero matrix, which is what a failed Clone must leave; the other four
        // get the same 2x3 rows, so m and src serve as references until m is overwritten.
        TMatrix m(1, 1), grown(1, 1), t(1, 1), clone(1, 1), src(1, 1);
        for (TMatrix* x : {&m, &grown, &t, &src}) SetRows(*x, {{1, 2, 3}, {4, 5, 6}});
        bool resized = false, transposed = false;
        {
            FailingAllocation fail(k);
            resized = grown.Resize(4, 4);
        }
        EXPECT_EQ(resized, !FailingAllocation::Fired());
        if (!resized) {
            EXPECT_EQ(GetRows(grown), GetRows(m));
        }
        {
            FailingAllocation fail(k);
            transposed = t.Transpose();
        }
        EXPECT_EQ(transposed, !FailingAllocation::Fired());
        if (!transposed) {
            EXPECT_EQ(GetRows(t), GetRows(m));
        }
        {
            FailingAllocation fail(k);
            clone.Clone(&src);
        }
        EXPECT_EQ(GetRows(clone), FailingAllocation::Fired() ? Rows{{0}} : GetRows(src));
        {
            FailingAllocation fail(k);
            // Columns 1..2 of rows 1..2 land one column to the right: column 3 gets the old column
            // 2, not the 1 just written there, giving {{1, 1, 2}, {4, 4, 5}}. On failure m is
            // compared with src, which still holds the starting rows.
            m.CopyFrom(&m, 1, 1, 2, 2, 2, 1);  // overlapping copy onto itself
        }
        EXPECT_EQ(GetRows(m),
                  FailingAllocation::Fired() ? GetRows(src) : (Rows{{1, 1, 2}, {4, 4, 5}}));
    });
    EXPECT_GE(n, 1);

    // Products, into a third matrix and into a factor.
    n = FailEachAllocation([&](int k) {
        // On success c is notified once per element of the 2x2 result, 4 times in all; on failure
        // it keeps its 7s and hears nothing. The second product is written into its own factor x,
        // which must stay equal to a when it fails.
        TMatrix x(1, 1), c(2, 2);
        SetRows(x, a);
        c.Fill(7);
        int changes = 0;
        c.OnChange = [&](kro::platform::TObject*) { ++changes; };
        bool ok = false;
        {
            FailingAllocation fail(k);
            ok = x.Multiply(&x, &c);
        }
        EXPECT_EQ(ok, !FailingAllocation::Fired());
        EXPECT_EQ(GetRows(c), (ok ? aa : Rows{{7, 7}, {7, 7}}));
        EXPECT_EQ(changes, ok ? 4 : 0);
        {
            FailingAllocation fail(k);
            ok = x.Multiply(&x, &x);
        }
        EXPECT_EQ(ok, !FailingAllocation::Fired());
        EXPECT_EQ(GetRows(x), ok ? aa : a);
    });
    EXPECT_GE(n, 2);

    // Determinant, factors and inverse.
    n = FailEachAllocation([&](int k) {
        // changes counts from before Determinant, so a successful inversion notifying exactly once
        // also shows that Determinant and LUdecomposition never notified x.
        TMatrix x(1, 1), L(1, 1), U(1, 1);
        SetRows(x, a);
        double det = -1;
        bool factored = false, inverted = false;
        int changes = 0;
        x.OnChange = [&](kro::platform::TObject*) { ++changes; };
        {
            FailingAllocation fail(k);
            det = x.Determinant();
        }
        // A failed Determinant reports 0, the same value as a singular matrix, not an exception.
        EXPECT_EQ(det, FailingAllocation::Fired() ? 0.0 : 5.0);
        L.SetVal(1, 1, 42);
        U.SetVal(1, 1, 43);
        int factorChanges = 0;
        // One handler serves both factors, so any write to L or U counts.
        L.OnChange = U.OnChange = [&](kro::platform::TObject*) { ++factorChanges; };
        {
            FailingAllocation fail(k);
            factored = x.LUdecomposition(&L, &U);
        }
        EXPECT_EQ(factored, !FailingAllocation::Fired());
        if (!factored) {  // neither factor touched, neither notified
            EXPECT_EQ(GetRows(L), (Rows{{42}}));
            EXPECT_EQ(GetRows(U), (Rows{{43}}));
            EXPECT_EQ(factorChanges, 0);
        }
        {
            FailingAllocation fail(k);
            inverted = x.Invert();
        }
        EXPECT_EQ(inverted, !FailingAllocation::Fired());
        if (inverted) {
            const Rows got = GetRows(x);
            for (std::size_t r = 0; r < 2; ++r) {
                for (std::size_t c = 0; c < 2; ++c) EXPECT_NEAR(got[r][c], inverse[r][c], 1e-15);
            }
            EXPECT_EQ(changes, 1);
        } else {
            EXPECT_EQ(GetRows(x), a);
            EXPECT_EQ(changes, 0);
        }
    });
    EXPECT_GE(n, 2);

    // Statistics and distances.
    n = FailEachAllocation([&](int k) {
        // Quartiles over all four elements 2, 1, 1, 3 sort to 1, 1, 2, 3, so the median is (1+2)/2
        // = 1.5; a failure leaves q2 at 0.
        TMatrix x(1, 1), d(2, 2);
        SetRows(x, a);
        d.Fill(7);
        TIntVector histogram(3);
        histogram.Fill(9);
        std::int32_t under = -1, over = -1, maxCount = -1;
        double q1 = -1, q2 = -1, q3 = -1;
        bool sorted = false, counted = false;
        std::int32_t distances = 1;
        {
            FailingAllocation fail(k);
            sorted = x.Quartiles(1, 1, 2, 2, q1, q2, q3);
        }
        EXPECT_EQ(sorted, !FailingAllocation::Fired());
        EXPECT_EQ(q2, sorted ? 1.5 : 0.0);
        {
            FailingAllocation fail(k);
            // A memory failure returns -3 and leaves d filled with 7; success returns 0.
            distances = x.CalcDistMat(kro::Matrix::dmJaccard, &d);
        }
        if (FailingAllocation::Fired()) {
            EXPECT_EQ(distances, -3);
            EXPECT_EQ(GetRows(d), (Rows{{7, 7}, {7, 7}}));
        } else {
            EXPECT_EQ(distances, 0);
            // (2, 1) and (1, 3) have dot product 5 and squared norms 5 and 10, so the expected
            // value is 5/(5+10-5) = 0.5.
            EXPECT_EQ(d.GetVal(1, 2), 5.0 / (5 + 10 - 5));
        }
        {
            FailingAllocation fail(k);
            // The range 0 to 4 in steps of 1 gives 4 bins, and none of 2, 1, 1, 3 lies below 1, so
            // bin 1 counts 0; a failure keeps the 3 bins of 9.
            counted = x.Histogram(1, 1, 2, 2, 0, 4, 1, &histogram, under, over, maxCount);
        }
        EXPECT_EQ(counted, !FailingAllocation::Fired());
        EXPECT_EQ(histogram.GetNrOfElements(), counted ? 4 : 3);
        EXPECT_EQ(histogram.GetVal(1), counted ? 0 : 9);
    });
    EXPECT_GE(n, 1);
}

// The table generator reports running out of memory with its two messages
// and keeps its table when a larger one cannot be had.
TEST(RandGenMemory, FailedTablesAreReportedAndChangeNothing) {
    using kro::Math1::EKROMath1Error;
    using kro::Math1::TRandGen;
    int n = FailEachAllocation([&](int k) {
        std::string error;
        {
            FailingAllocation fail(k);
            try {
                TRandGen g;
            } catch (const EKROMath1Error& e) {
                error = e.what();
            }
        }
        EXPECT_EQ(error, FailingAllocation::Fired() ? "not enough memory on heap" : "");
    });
    EXPECT_GE(n, 1);
    // Resolution 10 and probability 0.25 are set outside the guard; growing to 4000 under it must
    // throw the shorter message "not enough memory" and keep both values.
    n = FailEachAllocation([&](int k) {
        TRandGen g;
        g.SetResolution(10);
        g.SetProbability(3, 0.25);
        std::string error;
        {
            FailingAllocation fail(k);
            try {
                g.SetResolution(4000);
            } catch (const EKROMath1Error& e) {
                error = e.what();
            }
        }
        if (FailingAllocation::Fired()) {
            EXPECT_EQ(error, "not enough memory");
            EXPECT_EQ(g.GetResolution(), 10);
            EXPECT_EQ(g.GetProbability(3), 0.25);
        } else {
            EXPECT_EQ(g.GetResolution(), 4000);
        }
    });
    EXPECT_GE(n, 1);
}

// The transform's block, its tables and its window factors: a failure raises
// "not enough memory on heap" and leaves the samples as they were.
TEST(FourierMemory, FailedBlocksAndTablesAreReportedAndChangeNothing) {
    using kro::Fourier::EVemCompError;
    using kro::Fourier::TFastFourier;
    // The transform object is built and set to 8 points with a Hamming window before the guard, so
    // only growing to 16 and transforming can meet a failed allocation.
    const int failures = FailEachAllocation([](int k) {
        TFastFourier f;
        f.SetNumData(8);
        f.SetRealVal(3, 7);
        f.SetWgtWin(kro::Fourier::fwHamming);
        bool failed = false;
        {
            FailingAllocation fail(k);
            try {
                f.SetNumData(16);
                // Set again after the resize, so sample 3 should read 7 whichever of the three
                // calls fails.
                f.SetRealVal(3, 7);
                f.Transform();
            } catch (const EVemCompError& e) {
                EXPECT_STREQ(e.what(), "not enough memory on heap");
                failed = true;
            }
        }
        if (failed) {
            EXPECT_EQ(f.GetRealVal(3), 7);
            EXPECT_EQ(f.GetImagVal(3), 0);
        }
        // Whatever failed, the next attempt with memory works.
        f.Clear();
        f.SetRealVal(3, 7);
        f.Transform();
        f.InverseTransform();
        // A forward and inverse round trip returns the sample times its window weight, here
        // element 2 of the zero-based factors for sample 3.
        EXPECT_NEAR(f.GetRealVal(3),
                    7 * kro::Fourier::WindowFactors(kro::Fourier::fwHamming, f.SpectrumSize())[2],
                    1e-12);
    });
    EXPECT_GE(failures, 3);
}
