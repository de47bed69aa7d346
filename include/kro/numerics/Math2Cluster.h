// Math2 (decomposition, regression, neighbours and clustering): the singular
// value decomposition and the least-squares solver built on it, multiple
// linear regression, mean distances to the nearest neighbours, the nearest
// neighbours of a target, reduction of a set of objects to a number of
// centres, and agglomerative hierarchical clustering with five linkage
// methods.
//
// Objects are the rows of a data matrix and variables its columns; positions
// are 1-based. None of the routines resizes its arguments except
// AgglomClustering, which sizes its three results.
#pragma once

#include <cstdint>

#include "kro/numerics/Matrix.h"
#include "kro/numerics/Vector.h"

namespace kro::Matrix {
class TIntMatrix;
}

namespace kro::Math2 {

// ---- singular value decomposition and least squares --------------------------

// A = U diag(W) V^T by Householder bidiagonalisation and implicitly shifted
// QR sweeps (Golub-Reinsch). A (m rows, n columns, m >= n) is overwritten by
// U; W receives the n singular values, not sorted and never negative (a
// negative value is negated together with its column of V); V receives the
// n x n matrix V itself, not its transpose. Math1::ProcStat advances once per
// pass of each of the four stages (4n in all) without calling
// MathFeedBackProc.
// False, with every argument unchanged, when a matrix or vector is missing,
// m < n (append rows of zeros to decompose a wide matrix), V is not n x n, W
// does not hold n elements or A holds a NaN or an infinity. False, with the
// results written all the same, when a singular value has not converged
// within 29 sweeps. Each result fires Changed once.
bool SingValDecomp(kro::Matrix::TMatrix* A, kro::Matrix::TMatrix* V, kro::Vector::TVector* W);

// Puts the singular values of a decomposition in descending order, moving the
// columns of U and V along, so that U diag(W) V^T is unchanged; equal values
// keep their order. U may be null (only V is reordered). False, with nothing
// changed, when V or W is missing or the sizes do not fit (U and V of n
// columns, V n x n, W n elements).
bool SortSingVals(kro::Matrix::TMatrix* U, kro::Matrix::TMatrix* V, kro::Vector::TVector* W);

// Solves A X = B with the factors of SingValDecomp (U m x n, V n x n, W n):
// X = V diag(1/W) U^T B, where a W(j) of 0 contributes nothing (so zeroing
// small singular values beforehand gives the minimum-norm least-squares
// solution). With StdDev given, StdDev(i) = sqrt(sum_j V(j, i)^2 / W(j)^2)
// over the W(j) that are not 0: the standard error of X(i) for unit variance
// of B. False, with X and StdDev unchanged, when U, V, W, X or B is missing or
// the sizes do not fit (V n x n, W, X and StdDev n, B m elements). X may be B.
bool SingValEquSolve(const kro::Matrix::TMatrix* U, const kro::Matrix::TMatrix* V,
                     const kro::Vector::TVector* W, kro::Vector::TVector* StdDev,
                     kro::Vector::TVector* X, const kro::Vector::TVector* B);

// Least-squares fit of B by the columns of A (no intercept: add a column of
// ones for one): SingValDecomp of A (A is overwritten by U), singular values
// below 1E-8 times the largest set to 0, then SingValEquSolve. StdDev may be
// null. False, with X and StdDev unchanged, when the sizes do not fit (B m,
// X n elements) or the decomposition fails; A keeps its values unless the
// decomposition ran.
bool MultiLinReg(kro::Matrix::TMatrix* A, const kro::Vector::TVector* B, kro::Vector::TVector* X,
                 kro::Vector::TVector* StdDev);

}  // namespace kro::Math2
