// Construction, element access, resizing, wrapping arithmetic, copying and
// transposition of TIntMatrix in dense mode, and the rule that sparse mode
// refuses every change but SetVal.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "kro/numerics/IntMatrix.h"
#include "numerics/VecMat_stats.h"

namespace kro::Matrix {
namespace {

constexpr const char* kMemoryError = "not enough memory on heap";

// columns x rows in 64 bits; throws std::bad_alloc when it cannot exist.
std::vector<std::int32_t> AllocateElements(std::int32_t columns, std::int32_t rows) {
    // The count is multiplied in 64 bits so that, for example, 70000 × 70000 = 4.9e9 does not
    // wrap. A count above max_size throws bad_alloc before any allocation is tried.
    const auto count = static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows);
    if (count > std::vector<std::int32_t>().max_size()) throw std::bad_alloc();
    return std::vector<std::int32_t>(static_cast<std::size_t>(count));
}

// 32-bit wrapping arithmetic, done in unsigned to stay defined.
inline std::int32_t Wrap(std::uint32_t v) {
    // Unsigned arithmetic wraps modulo 2^32, and the conversion back to int32 is modular in C++20.
    // For example, 2147483647 + 1 becomes -2147483648.
    return static_cast<std::int32_t>(v);
}
inline std::uint32_t U(std::int32_t v) {
    return static_cast<std::uint32_t>(v);
}

}  // namespace

// The dimensions are checked first. Any exception from the allocation is turned into
// EKROMatrixError, and cols_ and rows_ are set only after the elements exist.
TIntMatrix::TIntMatrix(std::int32_t columns, std::int32_t rows) {
    if (columns < 1 || rows < 1) throw EKROMatrixError("array dimensions zero or negative");
    try {
        dense_ = AllocateElements(columns, rows);
    } catch (const std::exception&) {
        throw EKROMatrixError(kMemoryError);
    }
    cols_ = columns;
    rows_ = rows;
}

// delta is at least 1. It sets the starting capacity_ and the room reserved in triplets_.
TIntMatrix::TIntMatrix(std::int32_t delta) : sparse_(true) {
    delta_ = std::max(delta, std::int32_t{1});
    capacity_ = delta_;
    try {
        triplets_.reserve(static_cast<std::size_t>(delta_));
    } catch (const std::exception&) {
        throw EKROMatrixError(kMemoryError);
    }
}

TIntMatrix::~TIntMatrix() = default;

void TIntMatrix::NeedDense() const {
    if (sparse_) throw EKROMatrixError("operation needs a dense matrix");
}

// Positions are 1-based. In dense mode, a position outside the matrix reads as 0. In sparse mode,
// the bounding box rejects far positions first. lower_bound then needs triplets_ sorted by column
// and then by row, and an absent triplet reads as 0.
std::int32_t TIntMatrix::GetVal(std::int32_t column, std::int32_t row) const {
    if (!sparse_) {
        if (column < 1 || column > cols_ || row < 1 || row > rows_) return 0;
        return At(column, row);
    }
    if (column < lowCol_ || column > highCol_ || row < lowRow_ || row > highRow_) return 0;
    const auto it =
        std::lower_bound(triplets_.begin(), triplets_.end(), Triplet{column, row, 0},
                         [](const Triplet& a, const Triplet& b) {
                             return a.column != b.column ? a.column < b.column : a.row < b.row;
                         });
    return it != triplets_.end() && it->column == column && it->row == row ? it->value : 0;
}

void TIntMatrix::Changed() {
    if (OnChange) OnChange(this);
}

void TIntMatrix::SortExchange(std::uint8_t what, std::int32_t index1, std::int32_t index2,
                              std::int32_t first, std::int32_t last) {
    if (OnSortExchange) OnSortExchange(this, what, index1, index2, first, last);
}

bool TIntMatrix::Resize(std::int32_t columns, std::int32_t rows) {
    NeedDense();
    // An unchanged size returns true without calling Changed.
    if (columns == cols_ && rows == rows_) return true;
    if (columns < 1 || rows < 1) return false;
    std::vector<std::int32_t> fresh;
    try {
        fresh = AllocateElements(columns, rows);
    } catch (const std::exception&) {
        Changed();
        return false;
    }
    // The top-left overlap is kept and everything else is 0. Storage is row-major, with row r
    // starting at (r-1)·columns. For example, going from 3 columns × 2 rows to 2 × 4 copies two
    // values of rows 1 and 2, and rows 3 and 4 stay 0. If allocation fails, the old contents are
    // untouched.
    const std::int32_t keepCols = std::min(columns, cols_);
    const std::int32_t keepRows = std::min(rows, rows_);
    for (std::int32_t r = 1; r <= keepRows; ++r) {
        std::copy_n(&At(1, r), keepCols,
                    fresh.begin() + static_cast<std::ptrdiff_t>(r - 1) * columns);
    }
    dense_.swap(fresh);
    cols_ = columns;
    rows_ = rows;
    Changed();
    return true;
}

void TIntMatrix::Fill(std::int32_t x) {
    NeedDense();
    std::fill(dense_.begin(), dense_.end(), x);
    Changed();
}

void TIntMatrix::SMult(std::int32_t x) {
    NeedDense();
    for (std::int32_t& v : dense_) v = Wrap(U(v) * U(x));
    Changed();
}

bool TIntMatrix::Add(const TIntMatrix* B) {
    NeedDense();
    if (B == nullptr) return false;
    std::unique_ptr<TIntMatrix> keep;
    // b is B in dense form, as given by Dense. keep lives until the method returns, so whatever
    // Dense puts in it outlives b. A size mismatch returns false without calling Changed.
    const TIntMatrix& b = B->Dense(keep);
    if (b.cols_ != cols_ || b.rows_ != rows_) return false;
    for (std::size_t i = 0; i < dense_.size(); ++i) dense_[i] = Wrap(U(dense_[i]) + U(b.dense_[i]));
    Changed();
    return true;
}

bool TIntMatrix::Subtract(const TIntMatrix* B) {
    NeedDense();
    if (B == nullptr) return false;
    std::unique_ptr<TIntMatrix> keep;
    const TIntMatrix& b = B->Dense(keep);
    if (b.cols_ != cols_ || b.rows_ != rows_) return false;
    for (std::size_t i = 0; i < dense_.size(); ++i) dense_[i] = Wrap(U(dense_[i]) - U(b.dense_[i]));
    Changed();
    return true;
}

bool TIntMatrix::Multiply(const TIntMatrix* B, TIntMatrix* C) const {
    if (B == nullptr || C == nullptr) return false;
    // this and B may be in either mode, but C must be dense and already sized. For example, a
    // matrix with 3 columns and 2 rows times one with 4 columns and 3 rows needs C with 4 columns
    // and 2 rows.
    C->NeedDense();
    std::unique_ptr<TIntMatrix> keepA, keepB;
    const TIntMatrix& a = Dense(keepA);
    const TIntMatrix& b = B->Dense(keepB);
    if (a.cols_ != b.rows_ || C->cols_ != b.cols_ || C->rows_ != a.rows_) return false;
    const auto m = static_cast<std::size_t>(a.rows_);
    const auto n = static_cast<std::size_t>(b.cols_);
    const auto k = static_cast<std::size_t>(a.cols_);
    // Into a scratch block first: C may be self or B.
    std::vector<std::uint32_t> out;
    try {
        out.assign(m * n, 0u);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The r, p, c loop order walks rows of b and of out contiguously. The uint32 sums wrap like
    // the other arithmetic.
    for (std::size_t r = 0; r < m; ++r) {
        std::uint32_t* o = out.data() + r * n;
        for (std::size_t p = 0; p < k; ++p) {
            const std::uint32_t x = U(a.dense_[r * k + p]);
            const std::int32_t* brow = b.dense_.data() + p * n;
            for (std::size_t c = 0; c < n; ++c) o[c] += x * U(brow[c]);
        }
    }
    for (std::size_t i = 0; i < m * n; ++i) C->dense_[i] = Wrap(out[i]);
    for (std::size_t i = 0; i < m * n; ++i) C->Changed();
    const_cast<TIntMatrix*>(this)->Changed();
    return true;
}

bool TIntMatrix::Transpose() {
    NeedDense();
    std::vector<std::int32_t> t;
    try {
        t.resize(dense_.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    const auto nc = static_cast<std::size_t>(cols_);
    const auto nr = static_cast<std::size_t>(rows_);
    // Element (r, c) moves from r·nc + c to c·nr + r. With 2 rows × 3 columns, index 5 (r = 1, c =
    // 2) goes to 2·2 + 1 = 5, and index 1 goes to 2.
    for (std::size_t r = 0; r < nr; ++r)
        for (std::size_t c = 0; c < nc; ++c) t[c * nr + r] = dense_[r * nc + c];
    dense_.swap(t);
    std::swap(cols_, rows_);
    Changed();
    return true;
}

std::int32_t TIntMatrix::Trace() const {
    // A sparse matrix is as square as its dense equivalent.
    const std::int32_t c = sparse_ ? highCol_ : cols_;
    const std::int32_t r = sparse_ ? highRow_ : rows_;
    if (c != r) return 0;
    std::uint32_t s = 0;
    for (std::int32_t i = 1; i <= c; ++i) s += U(GetVal(i, i));
    return Wrap(s);
}

void TIntMatrix::Clone(const TIntMatrix* source) {
    NeedDense();
    if (source == nullptr) return;
    std::unique_ptr<TIntMatrix> keep;
    const TIntMatrix& src = source->Dense(keep);
    // A clone of itself must not read what it has just resized away.
    std::vector<std::int32_t> copy;
    try {
        copy = src.dense_;
    } catch (const std::bad_alloc&) {
        return;
    }
    const std::int32_t c = src.cols_, r = src.rows_;
    // If Resize fails, the old contents stay and nothing is copied.
    if (!Resize(c, r)) return;
    for (std::int32_t y = 1; y <= r; ++y)
        for (std::int32_t x = 1; x <= c; ++x)
            SetVal(x, y,
                   copy[static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(c) +
                        static_cast<std::size_t>(x - 1)]);
}

void TIntMatrix::CopyFrom(const TIntMatrix* source, std::int32_t srcLowColumn,
                          std::int32_t srcLowRow, std::int32_t srcHighColumn,
                          std::int32_t srcHighRow, std::int32_t dstColumn, std::int32_t dstRow) {
    NeedDense();
    if (source == nullptr) return;
    std::unique_ptr<TIntMatrix> keep;
    const TIntMatrix& src = source->Dense(keep);
    // NormaliseRange puts the bounds into the source's range. The block is read out in full before
    // any write, so a copy within the same matrix reads only old values.
    vecmat_detail::NormaliseRange(srcLowColumn, srcHighColumn, src.cols_);
    vecmat_detail::NormaliseRange(srcLowRow, srcHighRow, src.rows_);
    const std::int32_t w = srcHighColumn - srcLowColumn + 1;
    const std::int32_t h = srcHighRow - srcLowRow + 1;
    std::vector<std::int32_t> block;
    try {
        block.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    } catch (const std::bad_alloc&) {
        return;
    }
    for (std::int32_t r = 0; r < h; ++r)
        for (std::int32_t c = 0; c < w; ++c)
            block[static_cast<std::size_t>(r) * static_cast<std::size_t>(w) +
                  static_cast<std::size_t>(c)] = src.At(srcLowColumn + c, srcLowRow + r);
    for (std::int32_t r = 0; r < h; ++r) {
        // Targets are computed in 64 bits so dstRow + r cannot overflow. Targets outside the
        // matrix are skipped. For example, dstColumn = -1 with w = 3 places only the third column,
        // at column 1.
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
    Changed();
}

void TIntMatrix::CopyRowToVec(kro::Vector::TIntVector* vec, std::int32_t row,
                              std::int32_t lowColumn, std::int32_t highColumn) const {
    if (vec == nullptr) return;
    std::unique_ptr<TIntMatrix> keep;
    const TIntMatrix& d = Dense(keep);
    vecmat_detail::NormaliseRange(lowColumn, highColumn, d.cols_);
    row = std::clamp(row, std::int32_t{1}, d.rows_);
    // The range is cut to the vector's length. For example, columns 3..10 into a 5-element vector
    // stop at column 7. Fill(0) leaves every element past the copied ones at 0, and row is clamped
    // into 1..rows.
    highColumn = static_cast<std::int32_t>(
        std::min<std::int64_t>(highColumn, std::int64_t{lowColumn} + vec->GetNrOfElements() - 1));
    vec->Fill(0);
    for (std::int32_t c = lowColumn; c <= highColumn; ++c)
        vec->SetVal(c - lowColumn + 1, d.At(c, row));
}

void TIntMatrix::CopyColToVec(kro::Vector::TIntVector* vec, std::int32_t column,
                              std::int32_t lowRow, std::int32_t highRow) const {
    if (vec == nullptr) return;
    std::unique_ptr<TIntMatrix> keep;
    const TIntMatrix& d = Dense(keep);
    vecmat_detail::NormaliseRange(lowRow, highRow, d.rows_);
    column = std::clamp(column, std::int32_t{1}, d.cols_);
    // This mirrors CopyRowToVec: rows lowRow..highRow are cut to the vector's length, column is
    // clamped, and the rest of the vector stays 0.
    highRow = static_cast<std::int32_t>(
        std::min<std::int64_t>(highRow, std::int64_t{lowRow} + vec->GetNrOfElements() - 1));
    vec->Fill(0);
    for (std::int32_t r = lowRow; r <= highRow; ++r) vec->SetVal(r - lowRow + 1, d.At(column, r));
}

}  // namespace kro::Matrix
