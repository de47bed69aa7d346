// Comb sorts of TMatrix rows and columns with exchange notification.
//
// Gaps and positions are 64-bit wide: a 16-bit gap (as wide as an old word
// count) would leave matrices of more than 65,536 rows or columns unsorted.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "kro/numerics/Matrix.h"
#include "numerics/VecMat_stats.h"

namespace kro::Matrix {

using vecmat_detail::NextCombGap;
using vecmat_detail::NormaliseRange;

// Comb sort of rows lowRow..highRow by their value in keyColumn. Only columns
// lowColumn..highColumn are exchanged, plus the key itself when it lies outside them, so a row's
// key always travels with it. A key column outside 1..cols_ returns at once, with no exchange and
// no notification.
void TMatrix::SortRows(std::int32_t keyColumn, bool ascending, std::int32_t lowColumn,
                       std::int32_t lowRow, std::int32_t highColumn, std::int32_t highRow) {
    if (keyColumn < 1 || keyColumn > cols_) return;
    NormaliseRange(lowColumn, highColumn, cols_);
    NormaliseRange(lowRow, highRow, rows_);
    // The first gap is the row span after normalisation, held in 64 bits so that i + gap below
    // cannot overflow; a one-row range gives 0 and returns without notifying.
    std::int64_t gap = static_cast<std::int64_t>(highRow) - lowRow;
    if (gap == 0) return;
    const auto stride = static_cast<std::size_t>(cols_);
    double* base = data_.data();
    auto row = [&](std::int64_t r) { return base + static_cast<std::size_t>(r - 1) * stride; };
    const std::size_t key = static_cast<std::size_t>(keyColumn - 1);
    const bool keyOutside = keyColumn < lowColumn || keyColumn > highColumn;
    const std::size_t c0 = static_cast<std::size_t>(lowColumn - 1);
    const std::size_t width = static_cast<std::size_t>(highColumn - lowColumn + 1);
    bool swapped = true;
    // Passes repeat while the gap still exceeds 1 or the previous pass exchanged anything. Equal
    // keys are never out of order, so they are not exchanged.
    while (gap > 1 || swapped) {
        gap = NextCombGap(gap);
        swapped = false;
        for (std::int64_t i = lowRow; i + gap <= highRow; ++i) {
            double* a = row(i);
            double* b = row(i + gap);
            const bool outOfOrder = ascending ? a[key] > b[key] : a[key] < b[key];
            if (!outOfOrder) continue;
            // Rows are contiguous in data_, so the range is moved with one swap_ranges per row
            // pair, starting at column c0.
            std::swap_ranges(a + c0, a + c0 + width, b + c0);
            if (keyOutside) std::swap(a[key], b[key]);
            swapped = true;
            // Each exchange is reported with both row numbers and the column range that moved;
            // SortRows passes 2 as the first argument here and SortCols passes 1.
            SortExchange(2, static_cast<std::int32_t>(i), static_cast<std::int32_t>(i + gap),
                         lowColumn, highColumn);
        }
    }
    // Notifies once at the end, even if no rows were exchanged.
    Changed();
}

void TMatrix::SortCols(std::int32_t keyRow, bool ascending, std::int32_t lowColumn,
                       std::int32_t lowRow, std::int32_t highColumn, std::int32_t highRow) {
    if (keyRow < 1 || keyRow > rows_) return;
    NormaliseRange(lowColumn, highColumn, cols_);
    NormaliseRange(lowRow, highRow, rows_);
    std::int64_t gap = static_cast<std::int64_t>(highColumn) - lowColumn;
    if (gap == 0) return;
    const bool keyOutside = keyRow < lowRow || keyRow > highRow;
    bool swapped = true;
    while (gap > 1 || swapped) {
        gap = NextCombGap(gap);
        swapped = false;
        for (std::int64_t i = lowColumn; i + gap <= highColumn; ++i) {
            const auto ci = static_cast<std::int32_t>(i);
            const auto cj = static_cast<std::int32_t>(i + gap);
            const double ka = At(ci, keyRow);
            const double kb = At(cj, keyRow);
            const bool outOfOrder = ascending ? ka > kb : ka < kb;
            if (!outOfOrder) continue;
            // A column is not contiguous, so it is exchanged element by element through At, over
            // rows lowRow..highRow.
            for (std::int32_t r = lowRow; r <= highRow; ++r) std::swap(At(ci, r), At(cj, r));
            if (keyOutside) std::swap(At(ci, keyRow), At(cj, keyRow));
            swapped = true;
            SortExchange(1, ci, cj, lowRow, highRow);
        }
    }
    Changed();
}

}  // namespace kro::Matrix
