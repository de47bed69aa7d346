// Statistics over rectangles of a TMatrix, standardisation, histograms and
// distance matrices.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "kro/numerics/Math1.h"
#include "kro/numerics/Matrix.h"
#include "numerics/Matrix_kernels.h"
#include "numerics/VecMat_histogram.h"
#include "numerics/VecMat_stats.h"

namespace kro::Matrix {
namespace {

using vecmat_detail::NormaliseRange;

// Inclusive, 1-based corners: columns c0..c1 and rows r0..r1.
struct Rect {
    std::int32_t c0, r0, c1, r1;
    std::int64_t Count() const {
        // Both sides are widened to 64 bits before multiplying, so 100000 columns by 100000 rows
        // gives 1e10 instead of overflowing 32 bits.
        return static_cast<std::int64_t>(c1 - c0 + 1) * static_cast<std::int64_t>(r1 - r0 + 1);
    }
};

Rect Normalise(std::int32_t lc, std::int32_t lr, std::int32_t hc, std::int32_t hr,
               std::int32_t cols, std::int32_t rows) {
    NormaliseRange(lc, hc, cols);
    NormaliseRange(lr, hr, rows);
    return Rect{lc, lr, hc, hr};
}

// Feeds the rectangle's elements, row after row, to f.
auto RectVisitor(const double* data, std::int32_t cols, Rect rc) {
    // Captures by value, so the returned visitor does not depend on the caller's arguments and can
    // be run more than once. The row offset is computed once per row in size_t.
    return [=](auto&& f) {
        for (std::int32_t r = rc.r0; r <= rc.r1; ++r) {
            const double* row =
                data + static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(cols);
            for (std::int32_t c = rc.c0; c <= rc.c1; ++c) f(row[c - 1]);
        }
    };
}

}  // namespace

void TMatrix::MinMax(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                     std::int32_t highRow, double& min, double& max) const {
    const Rect rc = Normalise(lowColumn, lowRow, highColumn, highRow, cols_, rows_);
    vecmat_detail::RangeMinMax(RectVisitor(data_.data(), cols_, rc), min, max);
}

double TMatrix::Sum(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                    std::int32_t highRow) const {
    const Rect rc = Normalise(lowColumn, lowRow, highColumn, highRow, cols_, rows_);
    double s = 0.0;
    // A plain running sum, left to right within each row and then row after row, with no
    // compensation.
    RectVisitor(data_.data(), cols_, rc)([&](double x) { s += x; });
    return s;
}

void TMatrix::MeanVar(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                      std::int32_t highRow, double& mean, double& variance) const {
    const Rect rc = Normalise(lowColumn, lowRow, highColumn, highRow, cols_, rows_);
    // The element count is passed separately from the visitor, as the rectangle's 64-bit Count.
    vecmat_detail::RangeMeanVar(RectVisitor(data_.data(), cols_, rc), rc.Count(), mean, variance);
}

void TMatrix::SkewKurt(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                       std::int32_t highRow, double& skewness, double& kurtosis) const {
    const Rect rc = Normalise(lowColumn, lowRow, highColumn, highRow, cols_, rows_);
    vecmat_detail::RangeSkewKurt(RectVisitor(data_.data(), cols_, rc), rc.Count(), skewness,
                                 kurtosis);
}

bool TMatrix::Quartiles(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                        std::int32_t highRow, double& q1, double& q2, double& q3) const {
    // The outputs are zeroed before any early return, so a failed call reports 0 for all three
    // quartiles.
    q1 = q2 = q3 = 0.0;
    const Rect rc = Normalise(lowColumn, lowRow, highColumn, highRow, cols_, rows_);
    // The kernel's sort counts elements in 32 bits.
    if (rc.Count() > std::numeric_limits<std::int32_t>::max()) return false;
    std::vector<double> s;
    try {
        // Reserving the full count up front means no push_back below reallocates. An out-of-memory
        // failure therefore returns false with no partial work done.
        s.reserve(static_cast<std::size_t>(rc.Count()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    RectVisitor(data_.data(), cols_, rc)([&](double x) { s.push_back(x); });
    // Fits in 32 bits because of the count check above.
    const auto n = static_cast<std::int32_t>(s.size());
    // The sort runs on the copy, so the matrix itself is left unchanged.
    kro::Math1::SortArray(s.data(), n, kro::Math1::dnum, true);
    vecmat_detail::SortedQuartiles(s.data(), n, q1, q2, q3);
    return true;
}

namespace {

// Reads only the constant flag from ScanSpread's result.
template <class Visit>
bool IsConstantLine(Visit&& visit) {
    return vecmat_detail::ScanSpread(visit).constant;
}

}  // namespace

// Each column is standardised on its own, over all rows; there is no range argument. means and
// stdDevs receive entry c for column c, and a null pointer skips that output.
void TMatrix::StandardizeColumns(kro::Vector::TVector* means, kro::Vector::TVector* stdDevs) {
    for (std::int32_t c = 1; c <= cols_; ++c) {
        const Rect rc{c, 1, c, rows_};
        double mean = 0.0;
        double variance = 0.0;
        vecmat_detail::RangeMeanVar(RectVisitor(data_.data(), cols_, rc), rows_, mean, variance);
        // A constant line stays as it is and reports deviation 0, whatever
        // its length (the short-line convention of variance 1 would centre
        // it to zeros): value = standardised * deviation + mean holds.
        if (IsConstantLine(RectVisitor(data_.data(), cols_, rc))) variance = 0.0;
        const double dev = std::sqrt(variance);
        if (variance > 0.0) {
            // The mean and deviation are computed before the loop starts writing. For example,
            // values 1, 2, 3 with mean 2 and variance 1 become -1, 0, 1.
            for (std::int32_t r = 1; r <= rows_; ++r) At(c, r) = (At(c, r) - mean) / dev;
        }
        // The mean is reported even for a constant column that was left unchanged.
        if (means != nullptr) means->SetVal(c, mean);
        if (stdDevs != nullptr) stdDevs->SetVal(c, dev);
    }
    // Notifies once for the whole matrix, also when every column was constant.
    Changed();
}

// The same as StandardizeColumns, applied to each row across all columns; the outputs are indexed
// by row number.
void TMatrix::StandardizeRows(kro::Vector::TVector* means, kro::Vector::TVector* stdDevs) {
    for (std::int32_t r = 1; r <= rows_; ++r) {
        const Rect rc{1, r, cols_, r};
        double mean = 0.0;
        double variance = 0.0;
        vecmat_detail::RangeMeanVar(RectVisitor(data_.data(), cols_, rc), cols_, mean, variance);
        if (IsConstantLine(RectVisitor(data_.data(), cols_, rc))) variance = 0.0;
        const double dev = std::sqrt(variance);
        if (variance > 0.0) {
            for (std::int32_t c = 1; c <= cols_; ++c) At(c, r) = (At(c, r) - mean) / dev;
        }
        if (means != nullptr) means->SetVal(r, mean);
        if (stdDevs != nullptr) stdDevs->SetVal(r, dev);
    }
    Changed();
}

bool TMatrix::Histogram(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                        std::int32_t highRow, double low, double high, double binWidth,
                        kro::Vector::TIntVector* histogram, std::int32_t& underflow,
                        std::int32_t& overflow, std::int32_t& maxCount) const {
    // Not clamped: positions outside the matrix count as the value 0.
    auto visit = [&](auto&& f) {
        // Columns form the outer loop and rows the inner one. The 64-bit counters let a bound of
        // INT32_MAX end the loop rather than wrap.
        for (std::int64_t c = lowColumn; c <= highColumn; ++c) {
            for (std::int64_t r = lowRow; r <= highRow; ++r) {
                f(GetVal(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r)));
            }
        }
    };
    // The counts and out-parameters come from CountHistogram, and its result is returned
    // unchanged.
    return vecmat_detail::CountHistogram(visit, low, high, binWidth, histogram, underflow, overflow,
                                         maxCount);
}

}  // namespace kro::Matrix

// data holds n rows of m values each. out is an n by n row-major block: its diagonal gets 0, and
// each pair i < j is computed once and mirrored to (j, i).
void kro::matrix_detail::DistanceBlock(const double* data, std::size_t n, std::size_t m,
                                       kro::Matrix::TDistMode mode, double* out) {
    using namespace kro::Matrix;
    std::vector<double> self;  // s_ii for the Tanimoto coefficient
    // Each row's inner product with itself is computed once, so each pair then needs only one more
    // dot product. A failure to allocate self reaches the caller as bad_alloc.
    if (mode == dmJaccard) {
        self.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const double* a = data + i * m;
            double s = 0.0;
            for (std::size_t k = 0; k < m; ++k) s += a[k] * a[k];
            self[i] = s;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double* a = data + i * m;
        out[i * n + i] = 0.0;
        for (std::size_t j = i + 1; j < n; ++j) {
            const double* b = data + j * m;
            double d = 0.0;
            switch (mode) {
                case dmJaccard: {
                    double s = 0.0;
                    for (std::size_t k = 0; k < m; ++k) s += a[k] * b[k];
                    // For example, a = (1, 0) and b = (1, 1) give s = 1, self values 1 and 2,
                    // denom 2, and so 0.5.
                    const double denom = self[i] + self[j] - s;
                    // Two all-zero rows share nothing: similarity 0, not 0/0.
                    d = denom == 0.0 ? 0.0 : s / denom;
                    break;
                }
                case dmManhattan:
                    // For rows (0, 0) and (3, 4): Manhattan gives 7, squared Euclid 25, and Euclid
                    // 5.
                    for (std::size_t k = 0; k < m; ++k) d += std::fabs(a[k] - b[k]);
                    break;
                case dmEuclid:
                case dmEuclidSqr:
                    for (std::size_t k = 0; k < m; ++k) d += (a[k] - b[k]) * (a[k] - b[k]);
                    if (mode == dmEuclid) d = std::sqrt(d);
                    break;
            }
            out[i * n + j] = d;
            out[j * n + i] = d;
        }
    }
}

namespace kro::Matrix {

// Distances are between rows, taken over all columns. Return values: -1 for a null or non-square
// D, -2 if D's side differs from rows_, -3 when out of memory, and 0 on success.
std::int32_t TMatrix::CalcDistMat(TDistMode mode, TMatrix* D) const {
    if (D == nullptr || D->cols_ != D->rows_) return -1;
    if (D->rows_ != rows_) return -2;
    const auto n = static_cast<std::size_t>(rows_);
    // Distances go to a scratch block first: D may be this matrix.
    std::vector<double> out;
    try {
        out.assign(n * n, 0.0);
        // Called inside the try, so an allocation failure inside DistanceBlock also gives -3.
        matrix_detail::DistanceBlock(data_.data(), n, static_cast<std::size_t>(cols_), mode,
                                     out.data());
    } catch (const std::bad_alloc&) {
        return -3;  // D keeps its contents
    }
    // Written through SetVal, pairs first and the diagonal last, so that D
    // notifies once per element written.
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const auto a = static_cast<std::int32_t>(i + 1);
            const auto b = static_cast<std::int32_t>(j + 1);
            // Both mirrored entries are written through SetVal, one notification each.
            D->SetVal(a, b, out[i * n + j]);
            D->SetVal(b, a, out[j * n + i]);
        }
    }
    // The diagonal is written last, as zeros, through SetVal.
    for (std::int32_t i = 1; i <= rows_; ++i) D->SetVal(i, i, 0.0);
    return 0;
}

}  // namespace kro::Matrix
