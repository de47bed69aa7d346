// Math2 (covariance and principal components): scatter, covariance and
// correlation matrices of the columns of a data matrix, eigenvalues and
// eigenvectors of a symmetric matrix by cyclic Jacobi rotations, and
// principal components sorted by their share of the total variance.
//
// The last decomposition is kept in one process-wide set of results that
// GetEigenResult reads; like ProcStat it is not locked, so two decompositions
// running at once overwrite each other.
#pragma once

#include <cstdint>

#include "kro/numerics/Matrix.h"

namespace kro::Math2 {

// The m x m matrix of the columns lowColumn..highColumn over the observations
// (rows) lowRow..highRow. Both ranges are clamped into the data and ordered.
// mode 0: cross products of the raw values / (N - 1); 1: covariances;
// 2: correlations; any other mode: zeros. Means and variances are taken in
// two passes, so nearly constant columns keep their digits; a constant column
// has variance exactly 0 and, in mode 2, correlations 0 (also with itself).
// The result is written at (1..m, 1..m) and fires Changed once; it may be the
// data matrix itself. False, with the result unchanged, when a matrix is
// missing, the result has fewer than m columns or rows (it is not resized),
// fewer than two observations take part, or memory runs out.
// Math1::ProcStat advances once per observation in the first pass (modes
// 1 and 2 only) and once per variable in the second.
bool CalcCovar(const kro::Matrix::TMatrix* data, kro::Matrix::TMatrix* result,
               std::int32_t lowColumn, std::int32_t highColumn, std::int32_t lowRow,
               std::int32_t highRow, std::int32_t mode);

// Eigenvalues and eigenvectors of the symmetric matrix of order n = its
// column count, by cyclic Jacobi rotations over its upper triangle (row <
// column). The results replace the stored ones; the eigenvalues come in
// diagonal order, not sorted. False when the matrix is missing, has fewer
// rows than columns, n > 1000, memory runs out (nothing stored then), or 100
// sweeps did not bring every off-diagonal element to 0 (the last sweep's
// results are stored all the same). The upper triangle of the input is
// overwritten with what the rotations left there (Changed fires once).
// Math1::ProcStat advances once per sweep.
bool CalcEigVec(kro::Matrix::TMatrix* matrix);

// j = 0: eigenvalue k; 1 <= j <= n: component j of eigenvector k. 0 when no
// results are stored or k is outside 1..n or j outside 0..n.
double GetEigenResult(std::int32_t k, std::int32_t j);
// The order n of the stored results, 0 when there are none.
std::int32_t GetEigenSize();
// Forgets the stored results.
void RemoveEigenMatrix();

// Principal components of the columns lowColumn..highColumn: CalcCovar in the
// given mode, then CalcEigVec of that matrix. Every eigenvalue is divided by
// the sum of their magnitudes (when it is not 0), and the components are
// ordered by a selection sort that brings the largest positive fraction
// first, with the eigenvectors moving along; eigenvalues that are not
// positive stay behind the positive ones, unordered. The results are read
// with GetEigenResult. False when either step fails (after a Jacobi failure
// the stored results are the unsorted eigenvalues).
bool CalcPrincComp(const kro::Matrix::TMatrix* data, std::int32_t lowColumn,
                   std::int32_t highColumn, std::int32_t lowRow, std::int32_t highRow,
                   std::int32_t mode);

// The observations' scores on the stored principal components (those of the
// last CalcPrincComp): each observation of lowRow..highRow, its columns
// lowColumn..highColumn centred by the column means (mode 1) or also divided
// by the columns' sample deviations (mode 2; a constant column gives 0),
// projected onto each eigenvector. scores is resized to m columns
// (components, in the stored order) by the observations, and (k, r) holds
// component k of the r-th observation of the range. Means and deviations are
// taken in two passes, as CalcCovar takes them. Both ranges are clamped into
// the data and ordered. False (scores unchanged) when a matrix is missing,
// the mode is not 1 or 2, fewer than two observations take part, or the
// stored results are not of m variables.
bool CalcPrincCompScores(const kro::Matrix::TMatrix* data, std::int32_t lowColumn,
                         std::int32_t highColumn, std::int32_t lowRow, std::int32_t highRow,
                         std::int32_t mode, kro::Matrix::TMatrix* scores);

}  // namespace kro::Math2
