// The data matrix of the multivariate commands (cluster, knn, svd, lstsq):
// the table's rows and columns chosen by --rows A-B and --columns A-B, each
// bound clamped into the table and the pair ordered.
#pragma once

#include <memory>

#include "StatArgs.h"
#include "TableReader.h"
#include "kro/numerics/Matrix.h"

namespace kro_tool {

// Objects are rows, variables columns; 0-based first row and column chosen
// go to firstRow and firstColumn when given.
std::unique_ptr<kro::Matrix::TMatrix> DataMatrix(const Table& t, const stat::Parsed& p,
                                                 std::size_t* firstRow = nullptr,
                                                 std::size_t* firstColumn = nullptr);

}  // namespace kro_tool
