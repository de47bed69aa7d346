// CalcPrincComp: principal components as fractions of the total variance.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "kro/numerics/Math2.h"
#include "numerics/Math2_eigen.h"

namespace kro::math2_detail {

void SortComponents(std::vector<double>& values, std::vector<double>& vT, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        double best = 0.0;
        std::size_t at = n;
        for (std::size_t i = k; i < n; ++i) {
            if (values[i] > best) {
                best = values[i];
                at = i;
            }
        }
        if (at == n || at == k) continue;
        std::swap(values[k], values[at]);
        std::swap_ranges(&vT[k * n], &vT[k * n + n], &vT[at * n]);
    }
}

}  // namespace kro::math2_detail

namespace kro::Math2 {

bool CalcPrincComp(const kro::Matrix::TMatrix* data, std::int32_t lowColumn,
                   std::int32_t highColumn, std::int32_t lowRow, std::int32_t highRow,
                   std::int32_t mode) {
    if (data == nullptr) return false;
    const std::int32_t cols = data->GetNrOfColumns();
    const std::int32_t lo = std::clamp(lowColumn, std::int32_t{1}, cols);
    const std::int32_t hi = std::clamp(highColumn, std::int32_t{1}, cols);
    const std::int32_t m = (lo > hi ? lo - hi : hi - lo) + 1;
    std::unique_ptr<kro::Matrix::TMatrix> cov;
    try {
        cov = std::make_unique<kro::Matrix::TMatrix>(m, m);
    } catch (const kro::Matrix::EKROMatrixError&) {
        return false;
    }
    if (!CalcCovar(data, cov.get(), lowColumn, highColumn, lowRow, highRow, mode)) return false;
    if (!CalcEigVec(cov.get())) return false;
    auto& stored = kro::math2_detail::StoredEigenResults();
    double total = 0.0;
    for (double v : stored.values) total += std::fabs(v);
    if (total != 0.0)
        for (double& v : stored.values) v /= total;
    kro::math2_detail::SortComponents(stored.values, stored.vectorsT,
                                      static_cast<std::size_t>(stored.n));
    return true;
}

}  // namespace kro::Math2
