// CalcPrincComp: principal components as fractions of the total variance,
// and the observations' scores on them.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "kro/numerics/Math2.h"
#include "numerics/Math2_eigen.h"

namespace kro::math2_detail {

// Selection sort into descending order that only ever picks positive values, swapping the matching
// row of vT (eigenvector k is row k there). When no positive value remains from k on, at stays n
// and that step does nothing. Example: (0.2, -0.1, 0.7) becomes (0.7, -0.1, 0.2), then (0.7, 0.2,
// -0.1); at k = 2 nothing is positive.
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

// Builds the covariance matrix of the column range and decomposes it with CalcEigVec. It then
// rewrites the shared stored eigen results in place: the values become fractions of their summed
// absolute values, and the components are sorted by them. CalcPrincCompScores reads those stored
// results, so it must follow this call.
bool CalcPrincComp(const kro::Matrix::TMatrix* data, std::int32_t lowColumn,
                   std::int32_t highColumn, std::int32_t lowRow, std::int32_t highRow,
                   std::int32_t mode) {
    if (data == nullptr) return false;
    const std::int32_t cols = data->GetNrOfColumns();
    const std::int32_t lo = std::clamp(lowColumn, std::int32_t{1}, cols);
    const std::int32_t hi = std::clamp(highColumn, std::int32_t{1}, cols);
    // A reversed range has the same width: columns 5 to 2 give m = 4.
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
    // Example: eigenvalues 3 and 1 become 0.75 and 0.25. An all-zero spectrum is left as it is
    // rather than divided by 0.
    if (total != 0.0)
        for (double& v : stored.values) v /= total;
    kro::math2_detail::SortComponents(stored.values, stored.vectorsT,
                                      static_cast<std::size_t>(stored.n));
    return true;
}

// Projects each observation in the row range onto the stored components. Mode 1 uses centred
// values; mode 2 also divides them by the column's sample deviation. Scores gets one column per
// component and one row per observation.
bool CalcPrincCompScores(const kro::Matrix::TMatrix* data, std::int32_t lowColumn,
                         std::int32_t highColumn, std::int32_t lowRow, std::int32_t highRow,
                         std::int32_t mode, kro::Matrix::TMatrix* scores) {
    if (data == nullptr || scores == nullptr || (mode != 1 && mode != 2)) return false;
    const auto clampRange = [](std::int32_t& lo, std::int32_t& hi, std::int32_t count) {
        lo = std::clamp(lo, std::int32_t{1}, count);
        hi = std::clamp(hi, std::int32_t{1}, count);
        if (lo > hi) std::swap(lo, hi);
    };
    clampRange(lowColumn, highColumn, data->GetNrOfColumns());
    clampRange(lowRow, highRow, data->GetNrOfRows());
    const std::int32_t m = highColumn - lowColumn + 1, n = highRow - lowRow + 1;
    const auto& stored = kro::math2_detail::StoredEigenResults();
    // Only the width of the stored components is checked, so a different column range of the same
    // width passes. Fewer than two rows returns false.
    if (n < 2 || !stored.valid || stored.n != m) return false;
    const auto M = static_cast<std::size_t>(m);
    // Column means and sample deviations as the covariance matrix the
    // components came from has them.
    std::vector<double> x(static_cast<std::size_t>(n) * M), mean(M), var(M);
    for (std::int32_t r = 0; r < n; ++r)
        for (std::size_t j = 0; j < M; ++j)
            x[static_cast<std::size_t>(r) * M + j] =
                data->GetVal(lowColumn + static_cast<std::int32_t>(j), lowRow + r);
    kro::math2_detail::MeansAndVariances(x, static_cast<std::size_t>(n), M, mean, var, false);
    // A failed resize returns false before any score is written.
    if (!scores->Resize(m, n)) return false;
    std::vector<double> z(M);
    for (std::int32_t r = 0; r < n; ++r) {
        for (std::size_t j = 0; j < M; ++j) {
            const double d = x[static_cast<std::size_t>(r) * M + j] - mean[j];
            const double sd = std::sqrt(var[j]);
            // A constant column (variance exactly 0) adds nothing to a
            // standardised score.
            z[j] = mode == 1 ? d : sd > 0.0 ? d / sd : 0.0;
        }
        for (std::size_t k = 0; k < M; ++k) {
            const double* v = &stored.vectorsT[k * M];
            double s = 0.0;
            for (std::size_t j = 0; j < M; ++j) s += z[j] * v[j];
            scores->SetVal(static_cast<std::int32_t>(k) + 1, r + 1, s);
        }
    }
    return true;
}

}  // namespace kro::Math2
