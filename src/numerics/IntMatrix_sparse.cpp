// Sparse mode of TIntMatrix: the sorted triplet list, its growth, and the
// switches between the two modes.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "kro/numerics/IntMatrix.h"

namespace kro::Matrix {
namespace {

constexpr const char* kMemoryError = "not enough memory on heap";

}  // namespace

std::int32_t TIntMatrix::GetNrOfTriplets() const {
    return sparse_ ? static_cast<std::int32_t>(triplets_.size()) : 0;
}

void TIntMatrix::GetSparseBounds(std::int32_t& lowColumn, std::int32_t& highColumn,
                                 std::int32_t& lowRow, std::int32_t& highRow) const {
    lowColumn = lowCol_;
    highColumn = highCol_;
    lowRow = lowRow_;
    highRow = highRow_;
}

bool TIntMatrix::GetTriplet(std::int32_t t, std::int32_t& column, std::int32_t& row,
                            std::int32_t& value) const {
    if (!sparse_ || t < 1 || t > GetNrOfTriplets()) return false;
    const Triplet& x = triplets_[static_cast<std::size_t>(t - 1)];
    column = x.column;
    row = x.row;
    value = x.value;
    return true;
}

// In dense mode, positions outside 1..cols_ and 1..rows_ are silently ignored. In sparse mode only
// positions below 1 are refused, so a write beyond the current size makes the matrix larger.
void TIntMatrix::SetVal(std::int32_t column, std::int32_t row, std::int32_t value) {
    if (!sparse_) {
        if (column < 1 || column > cols_ || row < 1 || row > rows_) return;
        At(column, row) = value;
        Changed();
        return;
    }
    // Like a dense matrix, a sparse one has no positions below 1.
    if (column < 1 || row < 1) return;
    // The search keeps triplets_ sorted by column, then row, which is the order ArrayToSparse
    // produces. For example, with (1,2) and (2,1) stored, inserting (1,3) goes between them.
    const auto it =
        std::lower_bound(triplets_.begin(), triplets_.end(), Triplet{column, row, 0},
                         [](const Triplet& a, const Triplet& b) {
                             return a.column != b.column ? a.column < b.column : a.row < b.row;
                         });
    // An existing triplet is overwritten in place even when the new value is 0, so a zero stays
    // stored as a triplet.
    if (it != triplets_.end() && it->column == column && it->row == row) {
        it->value = value;
        Changed();
        return;
    }
    // The cap keeps the int32 cast in GetNrOfTriplets exact.
    if (triplets_.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw EKROMatrixError(kMemoryError);
    try {
        // The storage grows geometrically underneath; the reported capacity
        // follows the growth step.
        triplets_.insert(it, Triplet{column, row, value});
    } catch (const std::bad_alloc&) {
        throw EKROMatrixError(kMemoryError);
    }
    // capacity_ moves up in delta_ steps until it covers the list, clamped in 64 bits. For
    // example, capacity 4, delta 4 and a fifth triplet give 8.
    while (static_cast<std::int64_t>(triplets_.size()) > capacity_)
        capacity_ = static_cast<std::int32_t>(std::min<std::int64_t>(
            std::int64_t{capacity_} + delta_, std::numeric_limits<std::int32_t>::max()));
    // The bounds only widen. cols_ and rows_ follow the high bounds, so the reported size is the
    // largest stored position.
    lowCol_ = std::min(lowCol_, column);
    highCol_ = std::max(highCol_, column);
    lowRow_ = std::min(lowRow_, row);
    highRow_ = std::max(highRow_, row);
    cols_ = highCol_;
    rows_ = highRow_;
    Changed();
}

void TIntMatrix::ArrayToSparse(std::int32_t delta) {
    if (sparse_) return;
    // A delta below 1 is raised to 1 so that the capacity steps always advance.
    const std::int32_t step = std::max(delta, std::int32_t{1});
    std::vector<Triplet> list;
    // These starting values let the first nonzero set both low bounds. With no nonzeros they
    // remain the same values SparseToArray resets to.
    std::int32_t lc = 2147483647, hc = 1, lr = 2147483647, hr = 1;
    try {
        std::size_t nonZero = 0;
        for (const std::int32_t v : dense_) nonZero += v != 0;
        // Nonzeros are counted first so that a single reservation suffices, at least one step
        // large.
        list.reserve(std::max<std::size_t>(nonZero, static_cast<std::size_t>(step)));
        // Column outer and row inner yields the column-then-row order that SetVal's binary search
        // relies on.
        for (std::int32_t c = 1; c <= cols_; ++c) {
            for (std::int32_t r = 1; r <= rows_; ++r) {
                const std::int32_t v = At(c, r);
                if (v == 0) continue;
                list.push_back(Triplet{c, r, v});
                lc = std::min(lc, c);
                hc = std::max(hc, c);
                lr = std::min(lr, r);
                hr = std::max(hr, r);
            }
        }
    } catch (const std::bad_alloc&) {
        // Nothing has been changed yet, so on failure the matrix stays dense and intact.
        throw EKROMatrixError(kMemoryError);
    }
    // The capacity is the smallest multiple of step that is at least 1 step and covers the count.
    // For example, 7 nonzeros with step 3 give 9, and no nonzeros give 3.
    std::int64_t capacity = step;
    while (capacity < static_cast<std::int64_t>(list.size())) capacity += step;
    triplets_.swap(list);
    // Swapping with an empty vector releases the dense buffer, not just its contents.
    std::vector<std::int32_t>().swap(dense_);
    sparse_ = true;
    delta_ = step;
    capacity_ = static_cast<std::int32_t>(
        std::min<std::int64_t>(capacity, std::numeric_limits<std::int32_t>::max()));
    lowCol_ = lc;
    highCol_ = hc;
    lowRow_ = lr;
    highRow_ = hr;
    Changed();
}

void TIntMatrix::SparseToArray() {
    if (!sparse_) return;
    std::unique_ptr<TIntMatrix> dense;
    Dense(dense);  // raises "not enough memory on heap" while still sparse
    // The buffer of the temporary dense copy is taken over, and the copy is destroyed when the
    // method returns.
    dense_.swap(dense->dense_);
    cols_ = dense->cols_;
    rows_ = dense->rows_;
    std::vector<Triplet>().swap(triplets_);
    sparse_ = false;
    capacity_ = 0;
    // The bounds return to the starting values ArrayToSparse uses, so a later conversion widens
    // them afresh.
    lowCol_ = 2147483647;
    highCol_ = 1;
    lowRow_ = 2147483647;
    highRow_ = 1;
    Changed();
}

// In dense mode this returns *this and leaves keep untouched. Otherwise the returned copy is owned
// by keep and is valid only while keep lives. The copy measures highCol_ x highRow_.
const TIntMatrix& TIntMatrix::Dense(std::unique_ptr<TIntMatrix>& keep) const {
    if (!sparse_) return *this;
    // highCol_ and highRow_ are 1 without triplets: the 1 x 1 zero matrix.
    keep = std::make_unique<TIntMatrix>(highCol_, highRow_);
    for (const Triplet& t : triplets_) keep->At(t.column, t.row) = t.value;
    return *keep;
}

}  // namespace kro::Matrix
