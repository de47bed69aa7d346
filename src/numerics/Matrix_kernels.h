// Dense row-major kernels behind TMatrix: a cache-blocked matrix product and
// a blocked LU factorisation with partial pivoting, plus the triangular
// solves that turn LU factors into an inverse. Internal to the numerics layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kro/numerics/Matrix.h"

namespace kro::matrix_detail {

// C(m x n) += A(m x k) * B(k x n), or -= when subtract is set; with
// overwrite, C := A * B instead. All three are row-major with the given
// leading dimensions (elements per row). C must not overlap A or B. Returns
// false, with C untouched, when the packing buffers cannot be allocated.
[[nodiscard]] bool GemmUpdate(std::size_t m, std::size_t n, std::size_t k, const double* a,
                              std::size_t lda, const double* b, std::size_t ldb, double* c,
                              std::size_t ldc, bool subtract, bool overwrite = false);

// How the LU factorisation picks and accepts pivots.
struct PivotRule {
    // When given, the candidate maximising scale[row] * |a| is the pivot and on
    // ties the later row wins (scaled, implicit pivoting); otherwise the
    // largest |a|, the first on ties. Rows keep their scale when exchanged.
    std::vector<double>* scale = nullptr;
    // A pivot whose magnitude is at most this fails the factorisation.
    double minPivot = 0.0;
};

// Factorises the n x n row-major matrix a in place into P a = L U (L unit
// lower triangular below the diagonal, U on and above it). swaps[j] receives
// the 0-based row exchanged with row j at step j. Returns false at the first
// pivot that fails the rule or when scratch memory runs out; a is then
// partly factorised.
[[nodiscard]] bool LuFactor(double* a, std::size_t n, std::vector<std::size_t>& swaps,
                            const PivotRule& rule);

// Overwrites x (n x n, row-major) with the inverse of the matrix whose LU
// factors and row exchanges LuFactor produced in lu. False when scratch
// memory runs out; x then holds no inverse.
[[nodiscard]] bool InverseFromLu(const double* lu, std::size_t n,
                                 const std::vector<std::size_t>& swaps, double* x);

// The distances (dmJaccard: similarities) between the n rows of m values in
// data, row-major, into the n x n block out, diagonal 0: what CalcDistMat
// writes, for the clustering, which needs them bit for bit without a matrix.
// Raises std::bad_alloc when the scratch of dmJaccard cannot be had.
void DistanceBlock(const double* data, std::size_t n, std::size_t m, kro::Matrix::TDistMode mode,
                   double* out);

}  // namespace kro::matrix_detail
