// Internal pieces of the eigen routines of Math2, shared by its files and
// its tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kro::math2_detail {

// The process-wide results of the last decomposition.
struct EigenResults {
    bool valid = false;
    std::int32_t n = 0;
    std::vector<double> vectorsT;  // n x n, eigenvector k in row k (0-based)
    std::vector<double> values;    // n
};
EigenResults& StoredEigenResults();

// Cyclic Jacobi rotations on the symmetric n x n matrix a (row-major; its
// upper triangle is read, the lower one is overwritten). On return d holds
// the eigenvalues in diagonal order, vT the eigenvectors as its rows and the
// upper triangle of a what the rotations left there. True when every
// off-diagonal element reached 0 within 100 sweeps; advances Math1::ProcStat
// once per sweep.
bool JacobiSweeps(std::vector<double>& a, std::size_t n, std::vector<double>& d,
                  std::vector<double>& vT);

// Means and sample variances of the m columns of the row-major n x m values
// x, in two passes (the sum of squares minus the squared sum would cancel for
// columns far from 0); a column whose values are all equal has that value as
// its mean and variance exactly 0, whatever the rounding of its sum. With
// progress, Math1::ProcStat advances once per row.
void MeansAndVariances(const std::vector<double>& x, std::size_t n, std::size_t m,
                       std::vector<double>& mean, std::vector<double>& var, bool progress);

// Orders eigenvalues (and the rows of vT with them) by a selection sort that
// brings the largest positive value to the front at each step; values that
// are not positive are never chosen and end up behind, in no set order.
void SortComponents(std::vector<double>& values, std::vector<double>& vT, std::size_t n);

}  // namespace kro::math2_detail
