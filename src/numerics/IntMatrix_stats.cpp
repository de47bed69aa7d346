// Statistics over rectangles of a TIntMatrix and its row and column sorts.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "kro/numerics/IntMatrix.h"
#include "kro/numerics/Math1.h"
#include "numerics/VecMat_stats.h"

namespace kro::Matrix {
namespace {

using vecmat_detail::NextCombGap;
using vecmat_detail::NormaliseRange;

// Inclusive, 1-based corners. Count multiplies in 64 bits because two int32 spans can overflow:
// 70000 x 70000 is 4.9e9.
struct Rect {
    std::int32_t c0, r0, c1, r1;
    std::int64_t Count() const {
        return static_cast<std::int64_t>(c1 - c0 + 1) * static_cast<std::int64_t>(r1 - r0 + 1);
    }
};

// Feeds the rectangle's elements, row after row, to f as doubles.
auto RectVisitor(const TIntMatrix& m, Rect rc) {
    // The visitor holds m by reference, so it must not outlive the matrix. Callers pass d, which
    // keep holds alive for the whole call.
    return [&m, rc](auto&& f) {
        for (std::int32_t r = rc.r0; r <= rc.r1; ++r)
            for (std::int32_t c = rc.c0; c <= rc.c1; ++c) f(static_cast<double>(m.GetVal(c, r)));
    };
}

// The range is normalised against m's own size. For a sparse source that is the dense copy's
// highCol_ x highRow_.
Rect Normalise(const TIntMatrix& m, std::int32_t lc, std::int32_t lr, std::int32_t hc,
               std::int32_t hr) {
    NormaliseRange(lc, hc, m.GetNrOfColumns());
    NormaliseRange(lr, hr, m.GetNrOfRows());
    return Rect{lc, lr, hc, hr};
}

}  // namespace

void TIntMatrix::MinMax(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                        std::int32_t highRow, std::int32_t& min, std::int32_t& max) const {
    std::unique_ptr<TIntMatrix> keep;
    // Each statistic works on the dense view, so every position in the rectangle is read, not only
    // the stored triplets.
    const TIntMatrix& d = Dense(keep);
    const Rect rc = Normalise(d, lowColumn, lowRow, highColumn, highRow);
    // The extremes are elements of the rectangle, as TIntVector's are.
    min = max = d.At(rc.c0, rc.r0);
    for (std::int32_t r = rc.r0; r <= rc.r1; ++r) {
        for (std::int32_t c = rc.c0; c <= rc.c1; ++c) {
            const std::int32_t x = d.At(c, r);
            if (x < min) min = x;
            if (x > max) max = x;
        }
    }
}

std::int32_t TIntMatrix::Sum(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                             std::int32_t highRow) const {
    std::unique_ptr<TIntMatrix> keep;
    const TIntMatrix& d = Dense(keep);
    const Rect rc = Normalise(d, lowColumn, lowRow, highColumn, highRow);
    std::uint32_t s = 0;  // wraps like a 32-bit sum, without undefined overflow
    for (std::int32_t r = rc.r0; r <= rc.r1; ++r)
        for (std::int32_t c = rc.c0; c <= rc.c1; ++c) s += static_cast<std::uint32_t>(d.At(c, r));
    // Wrap-around example: two elements of 2147483647 sum to 4294967294 unsigned, which returns as
    // -2.
    return static_cast<std::int32_t>(s);
}

void TIntMatrix::MeanVar(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                         std::int32_t highRow, double& mean, double& variance) const {
    std::unique_ptr<TIntMatrix> keep;
    const TIntMatrix& d = Dense(keep);
    const Rect rc = Normalise(d, lowColumn, lowRow, highColumn, highRow);
    // The element count is handed over separately from the visitor, in 64 bits.
    vecmat_detail::RangeMeanVar(RectVisitor(d, rc), rc.Count(), mean, variance);
}

void TIntMatrix::SkewKurt(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                          std::int32_t highRow, double& skewness, double& kurtosis) const {
    std::unique_ptr<TIntMatrix> keep;
    const TIntMatrix& d = Dense(keep);
    const Rect rc = Normalise(d, lowColumn, lowRow, highColumn, highRow);
    vecmat_detail::RangeSkewKurt(RectVisitor(d, rc), rc.Count(), skewness, kurtosis);
}

bool TIntMatrix::Quartiles(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                           std::int32_t highRow, double& q1, double& q2, double& q3) const {
    // The quartiles are zeroed first, so every false return leaves them at 0.
    q1 = q2 = q3 = 0.0;
    std::unique_ptr<TIntMatrix> keep;
    const TIntMatrix& d = Dense(keep);
    const Rect rc = Normalise(d, lowColumn, lowRow, highColumn, highRow);
    // SortArray and SortedQuartiles take an int32 count, so larger rectangles are refused.
    if (rc.Count() > std::numeric_limits<std::int32_t>::max()) return false;
    std::vector<std::int32_t> s;
    try {
        // A failed reservation becomes a false result instead of an exception.
        s.reserve(static_cast<std::size_t>(rc.Count()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::int32_t r = rc.r0; r <= rc.r1; ++r)
        for (std::int32_t c = rc.c0; c <= rc.c1; ++c) s.push_back(d.At(c, r));
    const auto n = static_cast<std::int32_t>(s.size());
    // A copy is sorted, so the matrix itself is not reordered.
    kro::Math1::SortArray(s.data(), n, kro::Math1::inum, true);
    vecmat_detail::SortedQuartiles(s.data(), n, q1, q2, q3);
    return true;
}

// A comb sort on the key column that moves only the column span lowColumn..highColumn of each
// swapped row pair.
void TIntMatrix::SortRows(std::int32_t keyColumn, bool ascending, std::int32_t lowColumn,
                          std::int32_t lowRow, std::int32_t highColumn, std::int32_t highRow) {
    NeedDense();
    // An out-of-range key column makes the call a silent no-op, without Changed.
    if (keyColumn < 1 || keyColumn > cols_) return;
    NormaliseRange(lowColumn, highColumn, cols_);
    NormaliseRange(lowRow, highRow, rows_);
    // The gap is 64-bit. A gap of zero means a single row, and nothing is sorted.
    std::int64_t gap = static_cast<std::int64_t>(highRow) - lowRow;
    if (gap == 0) return;
    // A key column outside the span must be swapped separately. Otherwise the keys would stay
    // behind while their rows move, and later comparisons would use the wrong keys.
    const bool keyOutside = keyColumn < lowColumn || keyColumn > highColumn;
    bool swapped = true;
    // The sort ends only after a gap-1 pass makes no exchange.
    while (gap > 1 || swapped) {
        gap = NextCombGap(gap);
        swapped = false;
        // The index is 64-bit so that i + gap cannot overflow when highRow is near the int32
        // maximum.
        for (std::int64_t i = lowRow; i + gap <= highRow; ++i) {
            const auto ri = static_cast<std::int32_t>(i);
            const auto rj = static_cast<std::int32_t>(i + gap);
            const std::int32_t ka = At(keyColumn, ri), kb = At(keyColumn, rj);
            // The comparison is strict, so rows with equal keys are never exchanged.
            if (!(ascending ? ka > kb : ka < kb)) continue;
            for (std::int32_t c = lowColumn; c <= highColumn; ++c) std::swap(At(c, ri), At(c, rj));
            if (keyOutside) std::swap(At(keyColumn, ri), At(keyColumn, rj));
            swapped = true;
            // SortExchange is told of each exchange: 2 with the two rows and the column span here,
            // 1 with columns and the row span in SortCols.
            SortExchange(2, ri, rj, lowColumn, highColumn);
        }
    }
    // Changed fires once per completed sort, even if nothing moved.
    Changed();
}

// This mirrors SortRows with columns and rows exchanged: the key row orders the columns, and only
// the row span moves.
void TIntMatrix::SortCols(std::int32_t keyRow, bool ascending, std::int32_t lowColumn,
                          std::int32_t lowRow, std::int32_t highColumn, std::int32_t highRow) {
    NeedDense();
    if (keyRow < 1 || keyRow > rows_) return;
    NormaliseRange(lowColumn, highColumn, cols_);
    NormaliseRange(lowRow, highRow, rows_);
    std::int64_t gap = static_cast<std::int64_t>(highColumn) - lowColumn;
    if (gap == 0) return;
    // As in SortRows, a key row outside the span is swapped separately so the keys stay with their
    // columns.
    const bool keyOutside = keyRow < lowRow || keyRow > highRow;
    bool swapped = true;
    while (gap > 1 || swapped) {
        gap = NextCombGap(gap);
        swapped = false;
        for (std::int64_t i = lowColumn; i + gap <= highColumn; ++i) {
            const auto ci = static_cast<std::int32_t>(i);
            const auto cj = static_cast<std::int32_t>(i + gap);
            const std::int32_t ka = At(ci, keyRow), kb = At(cj, keyRow);
            if (!(ascending ? ka > kb : ka < kb)) continue;
            for (std::int32_t r = lowRow; r <= highRow; ++r) std::swap(At(ci, r), At(cj, r));
            if (keyOutside) std::swap(At(ci, keyRow), At(cj, keyRow));
            swapped = true;
            SortExchange(1, ci, cj, lowRow, highRow);
        }
    }
    Changed();
}

}  // namespace kro::Matrix
