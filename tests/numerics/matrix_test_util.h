// Small helpers shared by the matrix tests.
#pragma once

#include <cstdint>
#include <vector>

#include "kro/numerics/Matrix.h"

namespace matrix_test {

// Rows of values, outer index the row.
using Rows = std::vector<std::vector<double>>;

// Resize takes the column count first, taken from the first row, so rows must hold at least one
// row; SetVal is 1-based with the column before the row, e.g. {{1,2,3},{4,5,6}} gives 3 columns, 2
// rows, and 6 lands at SetVal(3, 2, 6).
inline void SetRows(kro::Matrix::TMatrix& m, const Rows& rows) {
    m.Resize(static_cast<std::int32_t>(rows.front().size()),
             static_cast<std::int32_t>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            m.SetVal(static_cast<std::int32_t>(c + 1), static_cast<std::int32_t>(r + 1),
                     rows[r][c]);
        }
    }
}

// Reads the matrix back row by row into 0-based vectors of GetNrOfColumns values, so a result
// compares with == against a Rows literal written the same way SetRows takes it.
inline Rows GetRows(const kro::Matrix::TMatrix& m) {
    Rows rows(static_cast<std::size_t>(m.GetNrOfRows()));
    for (std::int32_t r = 1; r <= m.GetNrOfRows(); ++r) {
        for (std::int32_t c = 1; c <= m.GetNrOfColumns(); ++c) {
            rows[static_cast<std::size_t>(r - 1)].push_back(m.GetVal(c, r));
        }
    }
    return rows;
}

}  // namespace matrix_test
