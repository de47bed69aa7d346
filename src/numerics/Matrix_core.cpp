// Construction, element access, resizing, element-wise arithmetic, copying
// and transposition of TMatrix.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "kro/numerics/Matrix.h"

namespace kro::Matrix {
namespace {

constexpr const char* kMemoryError = "not enough memory on heap";

// columns x rows in 64 bits: the product of two 32-bit dimensions does not fit
// in 32 bits. Throws std::bad_alloc when the matrix cannot exist in memory.
std::vector<double> AllocateElements(std::int32_t columns, std::int32_t rows) {
    // The count is formed in 64 bits, so 65536 x 65536 gives 2^32 rather than wrapping to 0 as a
    // 32-bit product would.
    const auto count = static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows);
    // Checking against max_size before the cast keeps a count that does not fit in size_t from
    // being truncated into a smaller, wrong allocation.
    if (count > std::vector<double>().max_size()) throw std::bad_alloc();
    return std::vector<double>(static_cast<std::size_t>(count));
}

}  // namespace

// Both allocation failures, bad_alloc and length_error, surface as the same EKROMatrixError. The
// elements of a new matrix are value-initialised to 0.0.
TMatrix::TMatrix(std::int32_t columns, std::int32_t rows) {
    if (columns < 1 || rows < 1) throw EKROMatrixError("array dimensions zero or negative");
    try {
        data_ = AllocateElements(columns, rows);
    } catch (const std::bad_alloc&) {
        throw EKROMatrixError(kMemoryError);
    } catch (const std::length_error&) {
        throw EKROMatrixError(kMemoryError);
    }
    cols_ = columns;
    rows_ = rows;
}

TMatrix::~TMatrix() = default;

// Any index below 2, including 0 and negatives, reads the field width; every other index reads the
// decimals.
std::int32_t TMatrix::GetFPrecis(std::int32_t index) const {
    return index < 2 ? fieldWidth_ : decimals_;
}

// Only index 1 writes the field width; any other index, 0 included, writes the decimals. Both
// values are clamped to -1 .. 25.
void TMatrix::SetFPrecis(std::int32_t index, std::int32_t value) {
    value = std::clamp(value, std::int32_t{-1}, std::int32_t{25});
    if (index == 1) {
        fieldWidth_ = value;
    } else {
        decimals_ = value;
    }
}

// Indices are 1-based with the column first; an out-of-range pair reads as 0.0 instead of failing.
double TMatrix::GetVal(std::int32_t column, std::int32_t row) const {
    if (column < 1 || column > cols_ || row < 1 || row > rows_) return 0.0;
    return At(column, row);
}

// An out-of-range write is dropped silently. Each accepted write notifies, so element-by-element
// copies fire one notification per cell.
void TMatrix::SetVal(std::int32_t column, std::int32_t row, double x) {
    if (column < 1 || column > cols_ || row < 1 || row > rows_) return;
    At(column, row) = x;
    Changed();
}

void TMatrix::Changed() {
    if (OnChange) OnChange(this);
}

// Only forwards the exchange to the listener, if one is set; no element is moved here.
void TMatrix::SortExchange(std::uint8_t what, std::int32_t index1, std::int32_t index2,
                           std::int32_t first, std::int32_t last) {
    if (OnSortExchange) OnSortExchange(this, what, index1, index2, first, last);
}

// An unchanged shape returns true without notifying, and non-positive sizes return false without
// notifying. The top-left overlap is kept and new cells are 0.0; a 3 x 2 matrix resized to 2 x 4
// keeps 2 x 2 and zeroes rows 3 and 4.
bool TMatrix::Resize(std::int32_t columns, std::int32_t rows) {
    if (columns == cols_ && rows == rows_) return true;
    if (columns < 1 || rows < 1) return false;
    std::vector<double> fresh;
    try {
        fresh = AllocateElements(columns, rows);
    } catch (const std::exception&) {
        // The old contents stay as they were, but a listener still hears of
        // the attempt, as with every other reshaping call.
        Changed();
        return false;
    }
    const std::int32_t keepCols = std::min(columns, cols_);
    const std::int32_t keepRows = std::min(rows, rows_);
    // Rows are contiguous, so each kept row moves in one copy, re-strided from cols_ to the new
    // column count.
    for (std::int32_t r = 1; r <= keepRows; ++r) {
        const double* src = &At(1, r);
        std::copy_n(src, keepCols, fresh.begin() + static_cast<std::ptrdiff_t>(r - 1) * columns);
    }
    // The swap comes after all copying, so a failed allocation above leaves data_ and the
    // dimensions untouched.
    data_.swap(fresh);
    cols_ = columns;
    rows_ = rows;
    Changed();
    return true;
}

void TMatrix::Fill(double x) {
    std::fill(data_.begin(), data_.end(), x);
    Changed();
}

void TMatrix::SMult(double x) {
    for (double& v : data_) v *= x;
    Changed();
}

// A null matrix or a shape mismatch returns false and does not notify.
bool TMatrix::Add(const TMatrix* B) {
    if (B == nullptr || B->cols_ != cols_ || B->rows_ != rows_) return false;
    for (std::size_t i = 0; i < data_.size(); ++i) data_[i] += B->data_[i];
    Changed();
    return true;
}

bool TMatrix::Subtract(const TMatrix* B) {
    if (B == nullptr || B->cols_ != cols_ || B->rows_ != rows_) return false;
    for (std::size_t i = 0; i < data_.size(); ++i) data_[i] -= B->data_[i];
    Changed();
    return true;
}

// If allocation fails, the matrix is left as it was. Element (r, c) at r * nc + c moves to c * nr
// + r; in a 2-row, 3-column matrix, index 1 (r 0, c 1) goes to index 2.
bool TMatrix::Transpose() {
    std::vector<double> t;
    try {
        t.resize(data_.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    const auto nc = static_cast<std::size_t>(cols_);
    const auto nr = static_cast<std::size_t>(rows_);
    // Blocks of 32 x 32 keep both the reads and the writes in cache.
    constexpr std::size_t kB = 32;
    for (std::size_t r0 = 0; r0 < nr; r0 += kB) {
        for (std::size_t c0 = 0; c0 < nc; c0 += kB) {
            // The bounds are clipped so the last block in each direction may be smaller than 32.
            const std::size_t r1 = std::min(nr, r0 + kB);
            const std::size_t c1 = std::min(nc, c0 + kB);
            for (std::size_t r = r0; r < r1; ++r) {
                for (std::size_t c = c0; c < c1; ++c) t[c * nr + r] = data_[r * nc + c];
            }
        }
    }
    data_.swap(t);
    std::swap(cols_, rows_);
    Changed();
    return true;
}

double TMatrix::Trace() const {
    // A non-square matrix gives 0.0, which looks the same as a square matrix whose trace is zero.
    if (cols_ != rows_) return 0.0;
    double s = 0.0;
    for (std::int32_t i = 1; i <= cols_; ++i) s += At(i, i);
    return s;
}

void TMatrix::Clone(const TMatrix* source) {
    if (source == nullptr) return;
    // If Resize fails, the matrix keeps its old contents. When the source is this matrix, Resize
    // returns at once and every element is rewritten onto itself.
    if (!Resize(source->cols_, source->rows_)) return;
    // Element by element through SetVal: every write notifies, as for any
    // copy, and a clone of itself notifies the same way.
    for (std::int32_t r = 1; r <= rows_; ++r) {
        for (std::int32_t c = 1; c <= cols_; ++c) SetVal(c, r, source->At(c, r));
    }
}

void TMatrix::CopyFrom(const TMatrix* source, std::int32_t srcLowColumn, std::int32_t srcLowRow,
                       std::int32_t srcHighColumn, std::int32_t srcHighRow, std::int32_t dstColumn,
                       std::int32_t dstRow) {
    // Only the source rectangle is clamped and ordered. Destination cells falling outside this
    // matrix are skipped one by one, so a rectangle hanging over an edge copies just its overlap.
    if (source == nullptr) return;
    auto order = [](std::int32_t& lo, std::int32_t& hi, std::int32_t count) {
        lo = std::clamp(lo, std::int32_t{1}, count);
        hi = std::clamp(hi, std::int32_t{1}, count);
        if (lo > hi) std::swap(lo, hi);
    };
    order(srcLowColumn, srcHighColumn, source->cols_);
    order(srcLowRow, srcHighRow, source->rows_);
    const std::int32_t w = srcHighColumn - srcLowColumn + 1;
    const std::int32_t h = srcHighRow - srcLowRow + 1;
    // Take the rectangle aside first: the source may be this matrix and the
    // two rectangles may overlap.
    std::vector<double> block;
    try {
        block.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    } catch (const std::bad_alloc&) {
        return;  // nothing is copied rather than half of it
    }
    for (std::int32_t r = 0; r < h; ++r) {
        const double* src = source->data_.data() +
                            static_cast<std::size_t>(srcLowRow + r - 1) * source->cols_ +
                            static_cast<std::size_t>(srcLowColumn - 1);
        std::copy_n(src, w, block.begin() + static_cast<std::ptrdiff_t>(r) * w);
    }
    for (std::int32_t r = 0; r < h; ++r) {
        // The sums are taken in 64 bits so that dstRow or dstColumn near the int32 limit plus an
        // offset cannot overflow.
        const std::int64_t tr = static_cast<std::int64_t>(dstRow) + r;
        if (tr < 1 || tr > rows_) continue;
        for (std::int32_t c = 0; c < w; ++c) {
            const std::int64_t tc = static_cast<std::int64_t>(dstColumn) + c;
            if (tc < 1 || tc > cols_) continue;
            SetVal(static_cast<std::int32_t>(tc), static_cast<std::int32_t>(tr),
                   block[static_cast<std::size_t>(r) * static_cast<std::size_t>(w) +
                         static_cast<std::size_t>(c)]);
        }
    }
    // This notification fires even when no cell landed, on top of the per-cell ones from SetVal.
    Changed();
}

// Copies vec[low..high] down the given column starting at dstRow. With dstRow = -1, elements 1 and
// 2 fall on rows -1 and 0 and are skipped, and element 3 lands on row 1. An invalid column copies
// nothing but still notifies.
void TMatrix::CopyFromVec(const kro::Vector::TVector* vec, std::int32_t low, std::int32_t high,
                          std::int32_t dstColumn, std::int32_t dstRow) {
    if (vec == nullptr) return;
    const std::int32_t n = vec->GetNrOfElements();
    low = std::clamp(low, std::int32_t{1}, n);
    high = std::clamp(high, std::int32_t{1}, n);
    if (low > high) std::swap(low, high);
    if (dstColumn >= 1 && dstColumn <= cols_) {
        for (std::int32_t i = low; i <= high; ++i) {
            const std::int64_t r = static_cast<std::int64_t>(dstRow) + (i - low);
            // The rows only increase, so once one passes the last row, all the following ones
            // would too.
            if (r > rows_) break;
            if (r >= 1) SetVal(dstColumn, static_cast<std::int32_t>(r), vec->GetVal(i));
        }
    }
    Changed();
}

void TMatrix::CopyRowToVec(kro::Vector::TVector* vec, std::int32_t row, std::int32_t lowColumn,
                           std::int32_t highColumn) const {
    if (vec == nullptr) return;
    lowColumn = std::clamp(lowColumn, std::int32_t{1}, cols_);
    highColumn = std::clamp(highColumn, std::int32_t{1}, cols_);
    if (lowColumn > highColumn) std::swap(lowColumn, highColumn);
    // The row is clamped rather than rejected, so an out-of-range row reads the nearest edge row.
    row = std::clamp(row, std::int32_t{1}, rows_);
    // The span is cut to the vector's length: columns 1..10 into a 4-element vector copy columns
    // 1..4. The sum is 64-bit to avoid int32 overflow.
    highColumn = static_cast<std::int32_t>(
        std::min<std::int64_t>(highColumn, std::int64_t{lowColumn} + vec->GetNrOfElements() - 1));
    // Zero-filling first leaves 0.0 in any vector element past the copied span.
    vec->Fill(0.0);
    for (std::int32_t c = lowColumn; c <= highColumn; ++c) {
        vec->SetVal(c - lowColumn + 1, At(c, row));
    }
}

// Mirrors CopyRowToVec along a column: the column is clamped, the rows are clamped and ordered,
// the span is limited to the vector's length, and the rest of the vector is zeroed.
void TMatrix::CopyColToVec(kro::Vector::TVector* vec, std::int32_t column, std::int32_t lowRow,
                           std::int32_t highRow) const {
    if (vec == nullptr) return;
    lowRow = std::clamp(lowRow, std::int32_t{1}, rows_);
    highRow = std::clamp(highRow, std::int32_t{1}, rows_);
    if (lowRow > highRow) std::swap(lowRow, highRow);
    column = std::clamp(column, std::int32_t{1}, cols_);
    highRow = static_cast<std::int32_t>(
        std::min<std::int64_t>(highRow, std::int64_t{lowRow} + vec->GetNrOfElements() - 1));
    vec->Fill(0.0);
    for (std::int32_t r = lowRow; r <= highRow; ++r) vec->SetVal(r - lowRow + 1, At(column, r));
}

}  // namespace kro::Matrix
