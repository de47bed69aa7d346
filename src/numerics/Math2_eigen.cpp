// CalcEigVec and the process-wide eigen results that GetEigenResult reads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "kro/numerics/Math2.h"
#include "numerics/Math2_eigen.h"

namespace kro::math2_detail {

// A function-local static holds one set of results per process. It is built on the first call and
// shared by CalcEigVec, GetEigenResult, GetEigenSize and RemoveEigenMatrix.
EigenResults& StoredEigenResults() {
    static EigenResults results;
    return results;
}

}  // namespace kro::math2_detail

namespace kro::Math2 {

using kro::math2_detail::StoredEigenResults;

namespace {
constexpr std::int32_t kMaxOrder = 1000;
}

// The matrix is read as n x n row-major, with n its column count, so rows past the n-th are never
// touched. Only its strict upper triangle is written back; the diagonal and lower triangle keep
// their values.
bool CalcEigVec(kro::Matrix::TMatrix* matrix) {
    if (matrix == nullptr) return false;
    const std::int32_t ni = matrix->GetNrOfColumns();
    if (ni > kMaxOrder || matrix->GetNrOfRows() < ni) return false;
    // The results are cleared before any allocation, so a failed allocation leaves no valid
    // results behind.
    RemoveEigenMatrix();
    const auto n = static_cast<std::size_t>(ni);
    std::vector<double> a, d, vT;
    try {
        a.assign(matrix->Data(), matrix->Data() + n * n);
        d.reserve(n);
        vT.reserve(n * n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const bool converged = kro::math2_detail::JacobiSweeps(a, n, d, vT);
    double* out = matrix->Data();
    for (std::size_t p = 0; p < n; ++p)
        std::copy(&a[p * n + p + 1], &a[p * n + n], &out[p * n + p + 1]);
    matrix->Changed();
    auto& stored = StoredEigenResults();
    stored.n = ni;
    stored.values = std::move(d);
    stored.vectorsT = std::move(vT);
    // The results are stored even when the sweeps did not converge; only the return value tells
    // the caller.
    stored.valid = true;
    return converged;
}

// k picks the 1-based component; j 0 gives its eigenvalue and j 1..n its entries, so n 3, k 2, j 3
// reads vectorsT[5]. Anything out of range gives 0.
double GetEigenResult(std::int32_t k, std::int32_t j) {
    const auto& stored = StoredEigenResults();
    if (!stored.valid || k < 1 || k > stored.n || j < 0 || j > stored.n) return 0.0;
    const auto row = static_cast<std::size_t>(k - 1);
    if (j == 0) return stored.values[row];
    return stored
        .vectorsT[row * static_cast<std::size_t>(stored.n) + static_cast<std::size_t>(j - 1)];
}

std::int32_t GetEigenSize() {
    const auto& stored = StoredEigenResults();
    return stored.valid ? stored.n : 0;
}

void RemoveEigenMatrix() {
    auto& stored = StoredEigenResults();
    stored.valid = false;
    stored.n = 0;
    // Swapping with an empty vector releases the capacity as well as the elements.
    std::vector<double>().swap(stored.values);
    std::vector<double>().swap(stored.vectorsT);
}

}  // namespace kro::Math2
